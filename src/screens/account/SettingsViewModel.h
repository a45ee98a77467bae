#pragma once

#include "APIClient.h"
#include "BlockedUser.h"
#include "NewsletterRequest.h"
#include "NotificationSettingsModel.h"
#include "TaskKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class UpdateChecker;

// A blocked member's row: the uid to unblock and the name shown.
struct BlockedUserRow
{
    Q_GADGET
    QML_VALUE_TYPE(blockedUserRow)
    QML_UNCREATABLE("Made by the settings model")
    Q_PROPERTY(QString uid MEMBER uid CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    QString uid;
    QString name;

    bool operator==(const BlockedUserRow &) const = default;
};

// The settings sheet: the member's account, notification switches, newsletter, blocked members,
// legal pages, version and update state, and the account's deletion. Made afresh for each
// opening. Requests the member starts (switch saves, the newsletter, unblocks, the deletion)
// run to their end after the sheet has closed; a deletion the site accepts still signs out.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each settings sheet")
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY signedInChanged)
    Q_PROPERTY(QString accountDisplayName READ accountDisplayName NOTIFY signedInChanged)
    Q_PROPERTY(NotificationSettingsModel *notificationSettings READ notificationSettings CONSTANT)
    Q_PROPERTY(bool isSubscribed READ isSubscribed WRITE setSubscribed NOTIFY subscribedChanged)
    Q_PROPERTY(QList<BlockedUserRow> blockedUsers READ blockedUsersValue NOTIFY blockedUsersChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString build READ build CONSTANT)
    Q_PROPERTY(UpdateStatus updateStatus READ updateStatus NOTIFY updateStatusChanged)
    Q_PROPERTY(bool hasDeleteError READ hasDeleteError NOTIFY deleteErrorChanged)
    Q_PROPERTY(QString deleteErrorText READ deleteErrorText NOTIFY deleteErrorChanged)
public:
    enum UpdateStatus { NoStatus, UpToDate, UpdateOffered, CheckFailed };
    Q_ENUM(UpdateStatus)

    struct Dependencies
    {
        APIClient *client = nullptr;
        AuthStore *authStore = nullptr;
        UpdateChecker *updateChecker = nullptr;
        QUrl siteBaseURL;
        QString appBundlePath; // the installed app folder, whose Info.json names version and build
    };

    explicit SettingsViewModel(const Dependencies &dependencies, QObject *parent = nullptr);

    bool isSignedIn() const;
    // "N/A" and "Not set" when the member record has none.
    QString accountEmail() const;
    QString accountDisplayName() const;
    NotificationSettingsModel *notificationSettings() const { return m_notificationSettings; }
    bool isSubscribed() const { return m_isSubscribed; }
    // Sends the choice with the member's address, in order with the ones before; the newest
    // waiting choice replaces an older one. Without an address nothing is sent.
    void setSubscribed(bool subscribed);
    const QList<BlockedUser> &blockedUsers() const { return m_blockedUsers; }
    // "0.1.0" and "1" when the installed Info.json does not name them as text.
    QString version() const { return m_version; }
    QString build() const { return m_build; }
    UpdateStatus updateStatus() const;
    bool hasDeleteError() const { return m_deleteError.has_value(); }
    QString deleteErrorText() const;

    // The display name of a blocked member's row: display name, else handle, else "User".
    static QString blockedUserName(const BlockedUser &user);

    // The sheet opened: the switches and the blocked members side by side, when signed in.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void unblockUser(const QString &uid);
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void clearDeleteError();
    // A legal page ("/privacy") on the site.
    Q_INVOKABLE QUrl legalURL(const QString &path) const;
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void installUpdate();

Q_SIGNALS:
    void signedInChanged();
    void subscribedChanged();
    void blockedUsersChanged();
    void updateStatusChanged();
    void deleteErrorChanged();

private:
    struct NewsletterQueue
    {
        bool sending = false;
        std::optional<bool> waiting;
    };
    QCoro::Task<void> loadBlockedUsers();
    QCoro::Task<void> sendUnblock(QString uid);
    static QCoro::Task<void> sendNewsletter(QPointer<APIClient> client, QPointer<AuthStore> store,
                                            std::shared_ptr<NewsletterQueue> queue);
    static QCoro::Task<void> postNewsletter(QPointer<APIClient> client, NewsletterRequest request);
    static QCoro::Task<void> sendDeletion(QPointer<APIClient> client, QPointer<AuthStore> store,
                                          QPointer<SettingsViewModel> sheet);
    QList<BlockedUserRow> blockedUsersValue() const;
    void setDeleteError(std::optional<QString> error);

    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    QPointer<UpdateChecker> m_updateChecker;
    QUrl m_siteBaseURL;
    NotificationSettingsModel *m_notificationSettings;
    bool m_isSubscribed = false;
    std::shared_ptr<NewsletterQueue> m_newsletter = std::make_shared<NewsletterQueue>();
    QList<BlockedUser> m_blockedUsers;
    QString m_version;
    QString m_build;
    std::optional<QString> m_deleteError;
    TaskKeeper m_tasks{this};
};
