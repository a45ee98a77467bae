#pragma once

#include "APIClient.h"
#include "MentionSuggestion.h"
#include "TaskKeeper.h"
#include "UserProfile.h"
#include "VazaVarTopic.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;

// A badge chip of a profile; the tooltip falls back to the label.
struct ProfileBadgeChip
{
    Q_GADGET
    QML_VALUE_TYPE(profileBadgeChip)
    QML_UNCREATABLE("Made by the member profile's model")
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT)
public:
    QString label;
    QString icon; // empty: none
    QString tooltip;

    bool operator==(const ProfileBadgeChip &) const = default;
};

// A forum topic of the member; doubles for QML, which has no 64-bit integer, and the figures
// as text with every digit.
struct ProfileTopicRow
{
    Q_GADGET
    QML_VALUE_TYPE(profileTopicRow)
    QML_UNCREATABLE("Made by the member profile's model")
    Q_PROPERTY(double topicId MEMBER topicId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(double commentCount MEMBER commentCount CONSTANT)
    Q_PROPERTY(QString commentCountText MEMBER commentCountText CONSTANT)
    Q_PROPERTY(double voteScore MEMBER voteScore CONSTANT)
    Q_PROPERTY(QString voteScoreText MEMBER voteScoreText CONSTANT)
public:
    double topicId = 0;
    QString title;
    QString category;
    double commentCount = 0;
    QString commentCountText;
    double voteScore = 0;
    QString voteScoreText;

    bool operator==(const ProfileTopicRow &) const = default;
};

// A member in a follower or following list.
struct ProfileUserRow
{
    Q_GADGET
    QML_VALUE_TYPE(profileUserRow)
    QML_UNCREATABLE("Made by the member profile's model")
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString handle MEMBER handle CONSTANT)
public:
    QString name;
    QString handle; // with its "@"

    bool operator==(const ProfileUserRow &) const = default;
};

// Another member's public profile: the profile, whether the signed-in member follows them and
// their latest topics, loaded side by side when the screen appears; the follow lists on each
// opening of their popover; the follow toggle, shown at once and reverted when the site refuses.
// Only the latest load of a kind applies its reply.
class UserProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each member profile")
    Q_PROPERTY(QString uid READ uid CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(bool hasHandle READ hasHandle NOTIFY stateChanged)
    Q_PROPERTY(QString handleText READ handleText NOTIFY stateChanged)
    Q_PROPERTY(QUrl avatarURL READ avatarURL NOTIFY stateChanged)
    Q_PROPERTY(double followerCount READ followerCount NOTIFY stateChanged)
    Q_PROPERTY(double followingCount READ followingCount NOTIFY stateChanged)
    // The counts as the header writes them, every digit.
    Q_PROPERTY(QString followerCountText READ followerCountText NOTIFY stateChanged)
    Q_PROPERTY(QString followingCountText READ followingCountText NOTIFY stateChanged)
    Q_PROPERTY(QString bio READ bio NOTIFY stateChanged)
    Q_PROPERTY(QString favoriteBand READ favoriteBand NOTIFY stateChanged)
    Q_PROPERTY(QString favoriteGenre READ favoriteGenre NOTIFY stateChanged)
    Q_PROPERTY(QList<ProfileBadgeChip> badges READ badges NOTIFY stateChanged)
    Q_PROPERTY(QList<ProfileTopicRow> recentTopics READ recentTopicsValue NOTIFY recentTopicsChanged)
    Q_PROPERTY(bool isFollowing READ isFollowing NOTIFY followChanged)
    Q_PROPERTY(bool isToggling READ isToggling NOTIFY followChanged)
    Q_PROPERTY(bool isOwnProfile READ isOwnProfile NOTIFY signedInChanged)
    Q_PROPERTY(bool showsActions READ showsActions NOTIFY signedInChanged)
    Q_PROPERTY(QList<ProfileUserRow> followerUsers READ followerUsersValue NOTIFY followListsChanged)
    Q_PROPERTY(QList<ProfileUserRow> followingUsers READ followingUsersValue NOTIFY followListsChanged)
public:
    UserProfileViewModel(APIClient *client, QUrl siteBaseURL, AuthStore *authStore, QString uid,
                         QObject *parent = nullptr);

    QString uid() const { return m_uid; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    const std::optional<UserProfile> &profile() const { return m_profile; }
    bool hasProfile() const { return m_profile.has_value(); }
    // The display name, else "Anonymous" (never the handle); an empty name stays empty.
    QString name() const;
    bool hasHandle() const { return m_profile && m_profile->handle; }
    QString handleText() const;
    QUrl avatarURL() const;
    double followerCount() const { return m_profile ? double(m_profile->followerCount) : 0; }
    double followingCount() const { return m_profile ? double(m_profile->followingCount) : 0; }
    QString followerCountText() const { return QString::number(m_profile ? m_profile->followerCount : 0); }
    QString followingCountText() const { return QString::number(m_profile ? m_profile->followingCount : 0); }
    QString bio() const { return m_profile ? m_profile->bio.value_or(QString()) : QString(); }
    QString favoriteBand() const
    {
        return m_profile ? m_profile->favoriteBand.value_or(QString()) : QString();
    }
    QString favoriteGenre() const
    {
        return m_profile ? m_profile->favoriteGenre.value_or(QString()) : QString();
    }
    // Each chip: "label", "icon" (empty: none), "tooltip" (the description, else the label).
    QList<ProfileBadgeChip> badges() const;
    const QList<VazaVarTopic> &recentTopics() const { return m_recentTopics; }
    bool isFollowing() const { return m_isFollowing; }
    bool isToggling() const { return m_isToggling; }
    bool isSignedIn() const;
    bool isOwnProfile() const;
    bool showsActions() const { return isSignedIn() && !isOwnProfile(); }
    const QList<MentionSuggestion> &followerUsers() const { return m_followerUsers; }
    const QList<MentionSuggestion> &followingUsers() const { return m_followingUsers; }

    // The view appeared: the profile, the follow state (signed in, another's profile) and the
    // recent topics, side by side.
    Q_INVOKABLE void appear();
    // "Retry": the profile alone.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleFollow();
    Q_INVOKABLE void loadFollowers();
    Q_INVOKABLE void loadFollowing();
    Q_INVOKABLE void back() { Q_EMIT backRequested(); }
    Q_INVOKABLE void selectTopic(double topicId) { Q_EMIT topicSelected(qint64(topicId)); }
    Q_INVOKABLE void sendMessage() { Q_EMIT messageRequested(m_uid); }

Q_SIGNALS:
    void stateChanged();
    void recentTopicsChanged();
    void followChanged();
    void signedInChanged();
    void followListsChanged();
    void backRequested();
    void topicSelected(qint64 topicId);
    void messageRequested(const QString &uid);

private:
    enum class FollowList { followers, following };
    QCoro::Task<void> loadProfile(quint64 generation);
    QCoro::Task<void> loadFollowStatus();
    QCoro::Task<void> loadRecentTopics();
    QCoro::Task<void> loadFollowList(FollowList list, quint64 generation);
    QCoro::Task<void> sendToggle();
    static QList<ProfileUserRow> usersValue(const QList<MentionSuggestion> &users);
    QList<ProfileTopicRow> recentTopicsValue() const;
    QList<ProfileUserRow> followerUsersValue() const { return usersValue(m_followerUsers); }
    QList<ProfileUserRow> followingUsersValue() const { return usersValue(m_followingUsers); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    QPointer<APIClient> m_client;
    QUrl m_siteBaseURL;
    QPointer<AuthStore> m_authStore;
    QString m_uid;

    std::optional<UserProfile> m_profile;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    bool m_isFollowing = false;
    bool m_isToggling = false;
    QList<VazaVarTopic> m_recentTopics;
    QList<MentionSuggestion> m_followerUsers;
    QList<MentionSuggestion> m_followingUsers;

    quint64 m_profileGeneration = 0;
    quint64 m_followersGeneration = 0;
    quint64 m_followingGeneration = 0;
    TaskKeeper m_tasks{this};
};
