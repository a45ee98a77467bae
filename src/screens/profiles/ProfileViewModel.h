#pragma once

#include "APIClient.h"
#include "TaskKeeper.h"
#include "UserProfile.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;

// The sheet in which the signed-in member edits their own profile. Saves and uploads run side by
// side, none disables a control, and the last one to end decides the error line and the
// confirmation; they finish after the sheet has closed and then change nothing.
class ProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each profile sheet")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(QString successMessage READ successMessageText NOTIFY stateChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY fieldsChanged)
    Q_PROPERTY(QString handle READ handle WRITE setHandle NOTIFY fieldsChanged)
    Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY fieldsChanged)
    Q_PROPERTY(QString favoriteBand READ favoriteBand WRITE setFavoriteBand NOTIFY fieldsChanged)
    Q_PROPERTY(QString favoriteGenre READ favoriteGenre WRITE setFavoriteGenre NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY stateChanged)
    Q_PROPERTY(QString followerCount READ followerCountText NOTIFY stateChanged)
    Q_PROPERTY(QString followingCount READ followingCountText NOTIFY stateChanged)
    Q_PROPERTY(QStringList badgeLabels READ badgeLabels NOTIFY stateChanged)
    Q_PROPERTY(QUrl avatarURL READ avatarURL NOTIFY stateChanged)
public:
    struct Dependencies
    {
        APIClient *client = nullptr;
        Clock *clock = nullptr;
        AuthStore *authStore = nullptr;
        QUrl siteBaseURL;
    };

    explicit ProfileViewModel(const Dependencies &deps, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> successMessage() const { return m_successMessage; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &text);
    QString handle() const { return m_handle; }
    void setHandle(const QString &text);
    QString bio() const { return m_bio; }
    void setBio(const QString &text);
    QString favoriteBand() const { return m_favoriteBand; }
    void setFavoriteBand(const QString &text);
    QString favoriteGenre() const { return m_favoriteGenre; }
    void setFavoriteGenre(const QString &text);
    const std::optional<UserProfile> &profile() const { return m_profile; }
    bool hasProfile() const { return m_profile.has_value(); }
    QStringList badgeLabels() const;
    // The profile's photo when it gives a web address, else the sign-in service's photo.
    QUrl avatarURL() const;

    // The error line's text for a failed load: the decoder's kind, type, key and path.
    static QString loadErrorText(std::exception_ptr error);
    // "avatar." and the chosen file's extension in lower case.
    static QString avatarFileName(const QString &chosenPath);

    // The sheet opened: the member's profile, loaded afresh.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void saveDisplayName();
    Q_INVOKABLE void saveHandle();
    Q_INVOKABLE void saveBio();
    Q_INVOKABLE void saveProfileFields();
    // A file chosen in the open panel: read, then sent as the member's avatar.
    Q_INVOKABLE void uploadAvatar(const QUrl &file);
    void showSuccess(const QString &text);

Q_SIGNALS:
    void stateChanged();
    void fieldsChanged();

private:
    QCoro::Task<void> load();
    template <typename Body> QCoro::Task<void> save(QString path, Body body, QString success);
    QCoro::Task<void> sendAvatar(QString path);
    QCoro::Task<void> clearSuccessLater();
    void setField(QString &field, const QString &text);
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QString successMessageText() const { return m_successMessage.value_or(QString()); }
    QString followerCountText() const
    {
        return m_profile ? QString::number(m_profile->followerCount) : QString();
    }
    QString followingCountText() const
    {
        return m_profile ? QString::number(m_profile->followingCount) : QString();
    }

    Dependencies m_deps;
    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;

    std::optional<UserProfile> m_profile;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    QString m_displayName;
    QString m_handle;
    QString m_bio;
    QString m_favoriteBand;
    QString m_favoriteGenre;
    TaskKeeper m_tasks{this};
};
