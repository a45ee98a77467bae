#pragma once

#include "AuthStore.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <optional>
#include <qcorotask.h>

// The account buttons of the sidebar's footer: the three sign-ins, whose failures it stores in
// the session store's signInError for the alert, "Sign Out" and the alert's dismissal.
class SignInModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the app object")
public:
    explicit SignInModel(AuthStore *authStore, QObject *parent = nullptr);

    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void signInWithFacebook();
    Q_INVOKABLE void signInWithApple();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void dismissSignInError();

    // What a failed sign-in shows; none for a cancelled one.
    static std::optional<QString> signInErrorText(std::exception_ptr error);

private:
    using SignIn = QCoro::Task<void> (AuthStore::*)();
    QCoro::Task<void> runSignIn(SignIn operation);

    QPointer<AuthStore> m_authStore;
    TaskKeeper m_tasks{this};
};
