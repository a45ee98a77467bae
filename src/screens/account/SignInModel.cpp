/*
 * Runs the three sign-ins through one coroutine, which awaits the session store's operation and
 * writes the text of a failure back to that store.
 */
#include "SignInModel.h"

#include "AppError.h"

SignInModel::SignInModel(AuthStore *authStore, QObject *parent) : QObject(parent), m_authStore(authStore) {}

std::optional<QString> SignInModel::signInErrorText(std::exception_ptr error)
{
    // Rethrown only to learn its type, so the pointer must hold an exception. A cancelled sign-in
    // gives no text and thus no alert.
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError &) {
        return std::nullopt;
    } catch (...) {
        // Any other failure is described below.
    }
    const QString text = errorDescription(error).trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

void SignInModel::signInWithGoogle()
{
    m_tasks.start(runSignIn(&AuthStore::signInWithGoogle));
}

void SignInModel::signInWithFacebook()
{
    m_tasks.start(runSignIn(&AuthStore::signInWithFacebook));
}

void SignInModel::signInWithApple()
{
    m_tasks.start(runSignIn(&AuthStore::signInWithApple));
}

QCoro::Task<void> SignInModel::runSignIn(SignIn operation)
{
    const QPointer<AuthStore> store = m_authStore;
    if (!store)
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> signIn = (store.data()->*operation)();
        co_await signIn;
    } catch (...) {
        failure = std::current_exception();
    }
    // The store may have gone during the await, so it is tested again before the error is written.
    if (!failure || !store)
        co_return;
    if (const auto text = signInErrorText(failure))
        store->setSignInError(*text);
}

void SignInModel::signOut()
{
    if (m_authStore)
        m_authStore->signOut();
}

void SignInModel::dismissSignInError()
{
    if (m_authStore)
        m_authStore->setSignInError(QString());
}
