/*
 * Supplies the profile page of the member whose uid it was built with. On appearing it starts
 * three independent loads, for the profile, the follow state and the recent topics, so a failure
 * in one does not hold up the others. Only a failed profile load sets the error message; the other
 * loads just log theirs. Profile and follow list replies are matched against generation counters,
 * and a follow state reply against the member who asked for it.
 */
#include "UserProfileViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "FollowRequest.h"
#include "FollowStatusResponse.h"
#include "GenericOKResponse.h"
#include "MediaURL.h"
#include "ScreensLogging.h"
#include "UserProfileResponse.h"
#include "UserTopicsResponse.h"

UserProfileViewModel::UserProfileViewModel(APIClient *client, QUrl siteBaseURL, AuthStore *authStore,
                                           QString uid, QObject *parent)
    : QObject(parent), m_client(client), m_siteBaseURL(std::move(siteBaseURL)), m_authStore(authStore),
      m_uid(std::move(uid))
{
    if (authStore) {
        connect(authStore, &AuthStore::userChanged, this, [this] {
            // A follow state read for the member before says nothing about the one now.
            if (m_isFollowing && !m_isToggling) {
                m_isFollowing = false;
                Q_EMIT followChanged();
            }
            Q_EMIT signedInChanged();
        });
    }
}

QString UserProfileViewModel::name() const
{
    // Empty until a profile is there; "Anonymous" means a loaded profile without a display name.
    return m_profile ? m_profile->displayName.value_or(QStringLiteral("Anonymous")) : QString();
}

QString UserProfileViewModel::handleText() const
{
    // Both the profile and its handle are dereferenced here, so hasHandle() must be true only when
    // both are present.
    return hasHandle() ? QStringLiteral("@") + *m_profile->handle : QString();
}

QUrl UserProfileViewModel::avatarURL() const
{
    if (!m_profile || !m_profile->photoURL)
        return {};
    return mediaURL(*m_profile->photoURL, m_siteBaseURL).value_or(QUrl());
}

QList<ProfileBadgeChip> UserProfileViewModel::badges() const
{
    QList<ProfileBadgeChip> chips;
    if (!m_profile)
        return chips;
    // A badge without a description uses its label as the tooltip, and one without an icon gets an
    // empty string.
    for (const Badge &badge : m_profile->badges)
        chips.append({.label = badge.label,
                      .icon = badge.icon.value_or(QString()),
                      .tooltip = badge.desc.value_or(badge.label)});
    return chips;
}

QList<ProfileTopicRow> UserProfileViewModel::recentTopicsValue() const
{
    QList<ProfileTopicRow> rows;
    // Numbers are handed over as doubles and also as text. The text is made from the original
    // value, so it does not depend on how a double gets formatted.
    for (const VazaVarTopic &topic : m_recentTopics)
        rows.append({.topicId = double(topic.id),
                     .title = topic.title,
                     .category = topic.category.value_or(QString()),
                     .commentCount = double(topic.commentCount),
                     .commentCountText = QString::number(topic.commentCount),
                     .voteScore = double(topic.voteScore),
                     .voteScoreText = QString::number(topic.voteScore)});
    return rows;
}

QList<ProfileUserRow> UserProfileViewModel::usersValue(const QList<MentionSuggestion> &users)
{
    QList<ProfileUserRow> rows;
    // Without a display name the bare handle stands in: "ana" gives the name "ana" and the handle
    // "@ana".
    for (const MentionSuggestion &user : users)
        rows.append(
            {.name = user.displayName.value_or(user.handle), .handle = QStringLiteral("@") + user.handle});
    return rows;
}

bool UserProfileViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

bool UserProfileViewModel::isOwnProfile() const
{
    // isSignedIn() comes first because it guards both the store pointer and the user dereferenced
    // after it.
    return isSignedIn() && m_authStore->user()->uid == m_uid;
}

void UserProfileViewModel::appear()
{
    // The counter is raised before the call, so the newest load holds the current number. If this
    // load takes 1 and a retry() takes 2, the answer to 1 is dropped whenever it arrives.
    m_tasks.start(loadProfile(++m_profileGeneration));
    m_tasks.start(loadFollowStatus());
    m_tasks.start(loadRecentTopics());
}

void UserProfileViewModel::retry()
{
    // Only the profile is asked for again, being the one load whose failure is shown.
    m_tasks.start(loadProfile(++m_profileGeneration));
}

QCoro::Task<void> UserProfileViewModel::loadProfile(quint64 generation)
{
    const QPointer<UserProfileViewModel> self(this);
    // The model pointer is tested first, as the counter can only be read from a living model. The
    // lambda refers to locals of the coroutine frame, so it must not outlive this coroutine.
    const auto superseded = [&] { return !self || generation != m_profileGeneration; };
    m_isLoading = true;
    m_errorMessage.reset();
    Q_EMIT stateChanged();
    try {
        // Cancellation has its own empty handler below: loading ends without an error message.
        if (!m_client)
            throw CancelledError();
        const QueryItems query{{QStringLiteral("uid"), m_uid}};
        const auto reply =
            co_await m_client->get<UserProfileResponse>(QStringLiteral("vazavar/user-profile.php"), query);
        if (superseded())
            co_return;
        m_profile = reply.profile;
    } catch (const CancelledError &) {
    } catch (...) {
        // Checked in the handler too, or the failure of an outdated load would put its error over
        // a newer one.
        if (superseded())
            co_return;
        m_errorMessage = errorDescription(std::current_exception());
    }
    // A cancelled load gets here without a check. If a newer load has started, the loading flag
    // belongs to that one and must stay set.
    if (superseded())
        co_return;
    m_isLoading = false;
    Q_EMIT stateChanged();
}

QCoro::Task<void> UserProfileViewModel::loadFollowStatus()
{
    // The user is dereferenced just below, so showsActions() has to imply that someone is signed
    // in.
    if (!showsActions() || !m_client)
        co_return;
    const QPointer<UserProfileViewModel> self(this);
    // Kept as a copy to compare with whoever is signed in once the reply arrives.
    const QString asker = m_authStore->user()->uid;
    try {
        const QueryItems query{{QStringLiteral("uid"), m_uid}};
        const auto reply = co_await m_client->get<FollowStatusResponse>(
            QStringLiteral("vazavar/follow-status.php"), query, true);
        // Said of the member who asked, and not over a toggle the member has made since.
        if (!self || m_isToggling || !isSignedIn() || m_authStore->user()->uid != asker)
            co_return;
        // Signals only a real change, so a reply that confirms the shown state causes no update.
        if (m_isFollowing != reply.following) {
            m_isFollowing = reply.following;
            Q_EMIT followChanged();
        }
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Follow state not loaded:"
                                     << errorDescription(std::current_exception());
    }
}

QCoro::Task<void> UserProfileViewModel::loadRecentTopics()
{
    if (!m_client)
        co_return;
    const QPointer<UserProfileViewModel> self(this);
    try {
        // Asks for the first page only, with at most five topics.
        const QueryItems query{{QStringLiteral("uid"), m_uid},
                               {QStringLiteral("page"), QStringLiteral("1")},
                               {QStringLiteral("limit"), QStringLiteral("5")}};
        const auto reply =
            co_await m_client->get<UserTopicsResponse>(QStringLiteral("vazavar/topics.php"), query);
        if (!self)
            co_return;
        // Replaces the whole list, so loading again does not add duplicates.
        m_recentTopics = reply.topics;
        Q_EMIT recentTopicsChanged();
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Recent topics not loaded:"
                                     << errorDescription(std::current_exception());
    }
}

void UserProfileViewModel::loadFollowers()
{
    // Each list has its own counter, so opening one does not outdate a load of the other.
    m_tasks.start(loadFollowList(FollowList::followers, ++m_followersGeneration));
}

void UserProfileViewModel::loadFollowing()
{
    m_tasks.start(loadFollowList(FollowList::following, ++m_followingGeneration));
}

QCoro::Task<void> UserProfileViewModel::loadFollowList(FollowList list, quint64 generation)
{
    if (!m_client)
        co_return;
    const QPointer<UserProfileViewModel> self(this);
    const bool followers = list == FollowList::followers;
    try {
        const QueryItems query{
            {QStringLiteral("uid"), m_uid},
            {QStringLiteral("type"), followers ? QStringLiteral("followers") : QStringLiteral("following")}};
        const auto reply = co_await m_client->get<MentionSearchResponse>(
            QStringLiteral("vazavar/followers-list.php"), query);
        // The counter compared is the one for this coroutine's list; a reply overtaken by a newer
        // request for the same list is dropped.
        if (!self || generation != (followers ? m_followersGeneration : m_followingGeneration))
            co_return;
        (followers ? m_followerUsers : m_followingUsers) = reply.users;
        Q_EMIT followListsChanged();
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Follow list not loaded:"
                                     << errorDescription(std::current_exception());
    }
}

void UserProfileViewModel::toggleFollow()
{
    // One toggle at a time: a second press during a request would take the unconfirmed state as
    // its starting point.
    if (m_isToggling || !showsActions())
        return;
    m_tasks.start(sendToggle());
}

QCoro::Task<void> UserProfileViewModel::sendToggle()
{
    const QPointer<UserProfileViewModel> self(this);
    const bool before = m_isFollowing;
    // A QCoro task runs at once up to its first suspension, so this flag is set before
    // toggleFollow() returns and the next press is already refused.
    m_isToggling = true;
    m_isFollowing = !before;
    Q_EMIT followChanged();
    bool failed = false;
    try {
        if (!m_client)
            throw CancelledError();
        // Only the uid is passed to the request, for a follow and an unfollow alike.
        const auto reply = co_await m_client->post<GenericOKResponse>(QStringLiteral("vazavar/follow.php"),
                                                                      FollowRequest{m_uid}, true);
        failed = reply.failed();
    } catch (...) {
        failed = true;
        qCDebug(lcScreens).noquote() << "Follow toggle failed:" << errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    // An accepted toggle keeps the state shown in advance, since the reply is read only for
    // success or failure. A refusal or an exception brings back the earlier one.
    if (failed)
        m_isFollowing = before;
    // Cleared after the state is settled and before the signal, so handlers see the final state
    // with toggling allowed again.
    m_isToggling = false;
    Q_EMIT followChanged();
}
