/*
 * Turns the session, the update checker and the site's replies into the values the settings sheet
 * shows, and sends the member's changes back. Changes run as coroutines that the caller does not
 * wait for. Those that touch the model after a reply first test a guarded pointer to it, while the
 * newsletter and the deletion are static and carry what they need, so they can outlast the sheet.
 * Newsletter choices pass through a shared queue that sends one request at a time. Failed requests
 * are only logged, except for the deletion, whose error the sheet keeps.
 */
#include "SettingsViewModel.h"

#include "AppBundle.h"
#include "AppError.h"
#include "AuthStore.h"
#include "BlockUserRequest.h"
#include "DeleteAccountRequest.h"
#include "GenericOKResponse.h"
#include "NewsletterRequest.h"
#include "ScreensLogging.h"
#include "UpdateChecker.h"

SettingsViewModel::SettingsViewModel(const Dependencies &d, QObject *parent)
    : QObject(parent), m_client(d.client), m_authStore(d.authStore), m_updateChecker(d.updateChecker),
      m_siteBaseURL(d.siteBaseURL),
      m_notificationSettings(new NotificationSettingsModel(d.client, this, false))
{
    const AppBundle bundle(d.appBundlePath);
    m_version = d.appBundlePath.isEmpty()
                    ? QString()
                    : bundle.infoString(AppBundle::kShortVersionKey).value_or(QString());
    m_build = d.appBundlePath.isEmpty() ? QString()
                                        : bundle.infoString(AppBundle::kBuildVersionKey).value_or(QString());
    // A null string marks a missing value, so a text that is empty but not null is kept and gets
    // no default.
    if (m_version.isNull())
        m_version = QStringLiteral("0.1.0");
    if (m_build.isNull())
        m_build = QStringLiteral("1");
    if (d.authStore)
        connect(d.authStore, &AuthStore::userChanged, this, &SettingsViewModel::signedInChanged);
    // Three signals feed the one status because updateStatus() is worked out from all three states
    // at each read.
    if (UpdateChecker *checker = d.updateChecker) {
        for (auto signal : {&UpdateChecker::isUpToDateChanged, &UpdateChecker::updateAvailableChanged,
                            &UpdateChecker::checkErrorChanged})
            connect(checker, signal, this, &SettingsViewModel::updateStatusChanged);
    }
}

bool SettingsViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

QString SettingsViewModel::accountEmail() const
{
    // The record is read only after isSignedIn(), which also covers a session store that is gone.
    // Only a null address becomes "N/A"; an empty one is shown as it is.
    const QString email = isSignedIn() ? m_authStore->user()->email : QString();
    return email.isNull() ? QStringLiteral("N/A") : email;
}

QString SettingsViewModel::accountDisplayName() const
{
    const QString name = isSignedIn() ? m_authStore->user()->displayName : QString();
    return name.isNull() ? QStringLiteral("Not set") : name;
}

SettingsViewModel::UpdateStatus SettingsViewModel::updateStatus() const
{
    // The order decides when several states hold at once: a checker that is up to date but also
    // has a check error gives UpToDate.
    if (!m_updateChecker)
        return NoStatus;
    if (m_updateChecker->isUpToDate())
        return UpToDate;
    if (m_updateChecker->updateAvailable())
        return UpdateOffered;
    if (m_updateChecker->hasCheckError())
        return CheckFailed;
    return NoStatus;
}

QString SettingsViewModel::deleteErrorText() const
{
    // An error can be present with an empty text, as when the site refuses without a reason. The
    // fallback also comes back when there is no error at all, so hasDeleteError() has to be asked
    // first.
    return m_deleteError && !m_deleteError->isEmpty() ? *m_deleteError : QStringLiteral("Unknown error");
}

QString SettingsViewModel::blockedUserName(const BlockedUser &user)
{
    if (user.displayName)
        return *user.displayName;
    return user.handle.value_or(QStringLiteral("User"));
}

QList<BlockedUserRow> SettingsViewModel::blockedUsersValue() const
{
    QList<BlockedUserRow> rows;
    for (const BlockedUser &user : m_blockedUsers)
        rows.append({.uid = user.uid, .name = blockedUserName(user)});
    return rows;
}

// The path is joined to the base as text, not resolved against it, so it has to bring its own
// leading slash.
QUrl SettingsViewModel::legalURL(const QString &path) const
{
    // Only the site's own pages, and only over the web.
    const QUrl url(m_siteBaseURL.toString() + path);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") ? url : QUrl();
}

void SettingsViewModel::checkForUpdates()
{
    if (m_updateChecker && !m_updateChecker->isChecking())
        m_updateChecker->startCheckForUpdates(true);
}

void SettingsViewModel::installUpdate()
{
    // A request made while a check is running is dropped, not queued.
    if (m_updateChecker && !m_updateChecker->isChecking())
        m_updateChecker->startInstallUpdate();
}

void SettingsViewModel::appear()
{
    if (!isSignedIn())
        return;
    m_notificationSettings->appear();
    m_tasks.start(loadBlockedUsers());
}

QCoro::Task<void> SettingsViewModel::loadBlockedUsers()
{
    if (!m_client)
        co_return;
    // The model may be destroyed while the request is under way, so no member is touched after the
    // await until this pointer has been tested.
    const QPointer<SettingsViewModel> self(this);
    try {
        const auto reply =
            co_await m_client->get<BlockedUsersResponse>(QStringLiteral("messages/blocked.php"), {}, true);
        if (!self)
            co_return;
        // The reply replaces the whole list; a failed load leaves the former one standing.
        m_blockedUsers = reply.users;
        Q_EMIT blockedUsersChanged();
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Blocked members not loaded:"
                                     << errorDescription(std::current_exception());
    }
}

void SettingsViewModel::unblockUser(const QString &uid)
{
    m_tasks.start(sendUnblock(uid));
}

// The uid is taken by value because the coroutine goes on after the caller's reference may have
// ended.
QCoro::Task<void> SettingsViewModel::sendUnblock(QString uid)
{
    const QPointer<SettingsViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    const BlockUserRequest request{uid};
    bool unblocked = false;
    try {
        // Thrown into the handler below, so a missing client is logged like a failed request.
        if (!client)
            throw CancelledError();
        const auto reply =
            co_await client->post<GenericOKResponse>(QStringLiteral("messages/block.php"), request, true);
        unblocked = !reply.failed();
        if (!unblocked)
            qCDebug(lcScreens) << "Unblock refused:" << reply.error.value_or(QString());
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Unblock failed:" << errorDescription(std::current_exception());
    }
    // The row goes only once the site has accepted, so a refused or failed unblock leaves the
    // member listed.
    if (!unblocked || !self)
        co_return;
    m_blockedUsers.removeIf([&](const BlockedUser &user) { return user.uid == uid; });
    Q_EMIT blockedUsersChanged();
}

void SettingsViewModel::setSubscribed(bool subscribed)
{
    if (subscribed == m_isSubscribed)
        return;
    // The switch changes at once and is not turned back if the site later refuses.
    m_isSubscribed = subscribed;
    Q_EMIT subscribedChanged();
    m_newsletter->waiting = subscribed;
    // A running sender picks up the new choice on its next turn. Starting a second one would let
    // two requests overtake each other.
    if (!m_newsletter->sending)
        m_tasks.start(sendNewsletter(m_client, m_authStore, m_newsletter));
}

QCoro::Task<void> SettingsViewModel::sendNewsletter(QPointer<APIClient> client, QPointer<AuthStore> store,
                                                    std::shared_ptr<NewsletterQueue> queue)
{
    queue->sending = true;
    // This tests whether a choice is waiting, not its value, so unsubscribing is sent too. If the
    // member turns the switch on, then off and on again during the first request, the off is
    // overwritten and only the last on follows.
    while (queue->waiting && client) {
        const NewsletterRequest request{store && store->user() ? store->user()->email : QString(),
                                        *queue->waiting};
        // Emptied before the await, so that a choice made during the request is not wiped out with
        // the one being sent.
        queue->waiting.reset();
        // Without an address there is nobody to subscribe.
        if (!request.email.isEmpty())
            co_await postNewsletter(client, request);
    }
    queue->sending = false;
}

QCoro::Task<void> SettingsViewModel::postNewsletter(QPointer<APIClient> client, NewsletterRequest request)
{
    // Nothing may escape from here: an exception would end the sender's loop with its sending flag
    // still set, and later choices would never go out.
    try {
        const auto reply = co_await client->post<GenericOKResponse>(
            QStringLiteral("newsletter-subscribe.php"), request, true);
        if (reply.failed())
            qCDebug(lcScreens) << "Newsletter change refused:" << reply.error.value_or(QString());
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Newsletter change failed:"
                                     << errorDescription(std::current_exception());
    }
}

void SettingsViewModel::deleteAccount()
{
    m_tasks.start(sendDeletion(m_client, m_authStore, this));
}

QCoro::Task<void> SettingsViewModel::sendDeletion(QPointer<APIClient> client, QPointer<AuthStore> store,
                                                  QPointer<SettingsViewModel> sheet)
{
    // Stays unset only when the site accepts the deletion. An empty text still counts as a
    // failure.
    std::optional<QString> error;
    try {
        if (!client)
            throw CancelledError();
        const auto reply = co_await client->post<GenericOKResponse>(QStringLiteral("delete-account.php"),
                                                                    DeleteAccountRequest{}, true);
        // Refused: nothing may have been deleted, so the member stays signed in.
        if (reply.failed())
            error = reply.error.value_or(QString());
    } catch (...) {
        error = errorDescription(std::current_exception());
    }
    // Signing out depends on the store alone, so it happens even when the sheet has gone; only the
    // error needs the sheet.
    if (!error) {
        if (store)
            store->signOut();
        co_return;
    }
    if (sheet)
        sheet->setDeleteError(error);
}

void SettingsViewModel::clearDeleteError()
{
    setDeleteError(std::nullopt);
}

void SettingsViewModel::setDeleteError(std::optional<QString> error)
{
    if (error == m_deleteError)
        return;
    m_deleteError = std::move(error);
    Q_EMIT deleteErrorChanged();
}
