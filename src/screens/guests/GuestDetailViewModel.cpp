/*
 * Loads one guest by slug and turns the reply into the texts, links and cards of a page. Each load
 * takes a number from m_load.start() and its own copy of the slug, and its reply is applied only
 * while both still match. Showing the page or changing its slug starts a load for the view, while
 * a retry goes through m_tasks.start() instead. The content getters read m_guest and give empty
 * values until it is set.
 */
#include "GuestDetailViewModel.h"

#include "AppError.h"
#include "EpisodeCards.h"
#include "LinkOpener.h"
#include "MediaURL.h"

GuestDetailViewModel::GuestDetailViewModel(APIClient *client, QUrl siteBaseURL, QObject *parent)
    : QObject(parent), m_client(client), m_siteBaseURL(std::move(siteBaseURL))
{}

void GuestDetailViewModel::setGuestSlug(const QString &slug)
{
    if (slug == m_guestSlug)
        return;
    m_guestSlug = slug;
    Q_EMIT guestSlugChanged();
    // Before appear() the slug is only stored, as appear() loads it; after retire() a new slug
    // loads nothing either.
    if (m_shown)
        m_tasks.startForView(loadGuest(m_guestSlug, m_load.start()));
}

GuestDetailViewModel::DisplayState GuestDetailViewModel::displayState() const
{
    // A guest already held wins over a running or failed reload. Without one, having neither a
    // load nor an error still counts as Loading, so Failed needs an error and no load running.
    if (m_guest)
        return Content;
    return isLoading() || !errorMessage() ? Loading : Failed;
}

void GuestDetailViewModel::appear()
{
    m_shown = true;
    m_tasks.startForView(loadGuest(m_guestSlug, m_load.start()));
}

void GuestDetailViewModel::retire()
{
    m_shown = false;
    // Takes a number that no load uses, so loads begun earlier no longer count as current.
    m_load.start();
    m_tasks.retire();
}

void GuestDetailViewModel::retry()
{
    m_tasks.start(loadGuest(m_guestSlug, m_load.start()));
}

QCoro::Task<GuestDetailResponse> GuestDetailViewModel::requestGuest(const QString &slug)
{
    if (!m_client)
        throw CancelledError();
    return m_client->get<GuestDetailResponse>(QStringLiteral("guests.php"), {{"slug", slug}}, false);
}

QCoro::Task<void> GuestDetailViewModel::loadGuest(QString slug, quint64 generation)
{
    return m_load.run(
        [this, slug, generation] { return m_load.isCurrent(generation) && slug == m_guestSlug; },
        [this, slug] { return requestGuest(slug); },
        [this](const GuestDetailResponse &response) {
            m_guest = response.guest;
            Q_EMIT guestChanged();
        });
}

QString GuestDetailViewModel::episodeCountText() const
{
    return m_guest ? QStringLiteral("%1 episodes").arg(m_guest->episodeCount) : QString();
}

QUrl GuestDetailViewModel::avatarURL() const
{
    return m_guest
               ? guestAvatarURL(m_guest->avatarImage, m_guest->linkedPhotoUrl, m_siteBaseURL).value_or(QUrl())
               : QUrl();
}

QString GuestDetailViewModel::guestLink() const
{
    if (!m_guest)
        return {};
    const QString link = m_siteBaseURL.toString() + QStringLiteral("/guests/") + m_guest->slug;
    // A link that LinkOpener rejects becomes an empty string.
    return LinkOpener::canOpenLink(link) ? link : QString();
}

QList<EpisodeCard> GuestDetailViewModel::episodes() const
{
    return m_guest ? episodeCards(m_guest->episodes) : QList<EpisodeCard>();
}

QList<CoGuestCard> GuestDetailViewModel::coGuests() const
{
    QList<CoGuestCard> out;
    if (!m_guest)
        return out;
    for (const CoGuest &c : m_guest->coGuests)
        out.append({.slug = c.slug, .name = c.name, .countText = QStringLiteral("(%1)").arg(c.episodeCount)});
    return out;
}

void GuestDetailViewModel::selectEpisode(int index)
{
    // An index outside the list, or one given before a guest is loaded, is ignored.
    if (m_guest && index >= 0 && index < m_guest->episodes.size())
        Q_EMIT videoSelected(m_guest->episodes.at(index).asVideo());
}

void GuestDetailViewModel::viewProfile()
{
    if (m_guest && m_guest->linkedUid && !m_guest->linkedUid->isEmpty())
        Q_EMIT memberSelected(*m_guest->linkedUid);
}
