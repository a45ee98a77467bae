/*
 * Reads a band's follow state with a GET and changes it with a POST, both to the same path. Each
 * coroutine carries the band id it was started for and compares it with the current one when its
 * reply arrives. A toggle shows its guess first and keeps the earlier state in its own frame, so
 * any failure can put it back. The loading flag blocks a second toggle until the first has ended.
 */
#include "FollowButtonModel.h"

#include "AppError.h"
#include "BandFollowResponse.h"
#include "JsonFields.h"
#include "ScreensLogging.h"

namespace {

const QString kFollowPath = QStringLiteral("bands/follow.php");

struct FollowRequest
{
    qint64 bandId = 0;
    QString action;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"band_id", &FollowRequest::bandId),
        JsonField::required(u"action", &FollowRequest::action),
    };
};

// Counts move by one; at the ends of the range they stay put rather than wrap.
qint64 stepped(qint64 count, bool up)
{
    // The limit is tested before the step because signed overflow is undefined behaviour. From 7,
    // up gives 8 and down gives 6.
    if (up)
        return count == std::numeric_limits<qint64>::max() ? count : count + 1;
    return count == std::numeric_limits<qint64>::min() ? count : count - 1;
}

} // namespace

FollowButtonModel::FollowButtonModel(APIClient *client, AuthStore *authStore, QObject *parent)
    : QObject(parent), m_client(client), m_authStore(authStore)
{
    if (authStore)
        connect(authStore, &AuthStore::userChanged, this, &FollowButtonModel::signedInChanged);
}

bool FollowButtonModel::isSignedIn() const
{
    // The QPointer turns null when the store is destroyed, which then reads as signed out.
    return m_authStore && m_authStore->isSignedIn();
}

QString FollowButtonModel::followerCountText() const
{
    return m_followerCount >= 1 ? QStringLiteral("(%1)").arg(m_followerCount) : QString();
}

void FollowButtonModel::setBandId(qint64 bandId)
{
    if (bandId == m_bandId)
        return;
    // Stored before the signal and the load: handlers read the new id, and loadStatus drops
    // replies whose id differs from it.
    m_bandId = bandId;
    Q_EMIT bandIdChanged();
    // Until appear() has run, only the id is kept, and appear() loads it.
    if (m_shown)
        m_tasks.start(loadStatus(bandId));
}

void FollowButtonModel::appear()
{
    m_shown = true;
    m_tasks.start(loadStatus(m_bandId));
}

void FollowButtonModel::setState(bool following, qint64 count)
{
    m_isFollowing = following;
    m_followerCount = count;
    // followerCountChanged is left to the toggle's own steps, so a status load does not emit it.
    Q_EMIT stateChanged();
}

QCoro::Task<void> FollowButtonModel::loadStatus(qint64 bandId)
{
    if (!isSignedIn() || !m_client)
        co_return;
    const QPointer<FollowButtonModel> self(this);
    try {
        auto request = m_client->get<BandFollowStatusResponse>(
            kFollowPath, {{QStringLiteral("band_id"), QString::number(bandId)}}, true);
        const BandFollowStatusResponse status = co_await request;
        // The pointer is tested first, since reading m_bandId needs a living model.
        if (!self || bandId != m_bandId)
            co_return;
        setState(status.following, status.followerCount);
    } catch (...) {
        qCDebug(lcScreens) << "follow status not loaded:" << errorDescription(std::current_exception());
    }
}

void FollowButtonModel::toggle()
{
    if (m_isLoading || !isSignedIn())
        return;
    const bool wasFollowing = m_isFollowing;
    const qint64 previousCount = m_followerCount;
    // Not following with 7 followers becomes following with 8 before the request is sent.
    setState(!wasFollowing, stepped(previousCount, !wasFollowing));
    Q_EMIT followerCountChanged(m_followerCount);
    m_isLoading = true;
    Q_EMIT stateChanged();
    m_tasks.start(sendToggle(m_bandId, wasFollowing, previousCount));
}

QCoro::Task<void> FollowButtonModel::sendToggle(qint64 bandId, bool wasFollowing, qint64 previousCount)
{
    const QPointer<FollowButtonModel> self(this);
    const QPointer<APIClient> client = m_client;
    // The outcome starts as the old state and only an accepted reply overwrites it, so a refusal,
    // an exception and a lost client all restore it.
    bool following = wasFollowing;
    qint64 count = previousCount;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->post<BandFollowResponse>(
            kFollowPath,
            FollowRequest{bandId, wasFollowing ? QStringLiteral("unfollow") : QStringLiteral("follow")},
            true);
        const BandFollowResponse response = co_await request;
        // "ok": false is a refused toggle: the state before it comes back.
        if (response.ok) {
            following = response.following;
            count = response.followerCount;
        } else {
            qCDebug(lcScreens) << "follow toggle refused";
        }
    } catch (...) {
        qCDebug(lcScreens) << "follow toggle failed:" << errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    // Cleared before the band check, or a band change during the request would leave toggle()
    // blocked.
    m_isLoading = false;
    // The button has moved on to another band: this one's answer is not its state.
    if (bandId != m_bandId) {
        Q_EMIT stateChanged();
        co_return;
    }
    setState(following, count);
    Q_EMIT followerCountChanged(count);
}
