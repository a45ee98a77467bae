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
    if (m_shown)
        loadGuest(m_guestSlug, ++m_generation);
}

GuestDetailViewModel::DisplayState GuestDetailViewModel::displayState() const
{
    if (m_guest)
        return Content;
    return m_isLoading || !m_errorMessage ? Loading : Failed;
}

void GuestDetailViewModel::appear()
{
    m_shown = true;
    loadGuest(m_guestSlug, ++m_generation);
}

void GuestDetailViewModel::retire()
{
    m_shown = false;
    ++m_generation;
    m_tasks.retire();
}

void GuestDetailViewModel::retry()
{
    m_tasks.start(loadGuest(m_guestSlug, ++m_generation));
}

QCoro::Task<void> GuestDetailViewModel::loadGuest(QString slug, quint64 generation)
{
    const QPointer<GuestDetailViewModel> self(this);
    const auto stale = [&] { return !self || generation != m_generation || slug != m_guestSlug; };
    m_isLoading = true;
    m_errorMessage.reset();
    Q_EMIT stateChanged();
    try {
        if (!m_client)
            throw CancelledError();
        auto request =
            m_client->get<GuestDetailResponse>(QStringLiteral("guests.php"), {{"slug", slug}}, false);
        const GuestDetailResponse response = co_await request;
        if (stale())
            co_return;
        m_guest = response.guest;
        m_isLoading = false;
        Q_EMIT guestChanged();
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        if (stale())
            co_return;
        m_isLoading = false;
        m_errorMessage = errorDescription(std::current_exception());
    }
    Q_EMIT stateChanged();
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
    return LinkOpener::canOpenLink(link) ? link : QString();
}

QVariantList GuestDetailViewModel::episodes() const
{
    return m_guest ? episodeCards(m_guest->episodes) : QVariantList();
}

QVariantList GuestDetailViewModel::coGuests() const
{
    QVariantList out;
    if (!m_guest)
        return out;
    for (const CoGuest &c : m_guest->coGuests)
        out.append(QVariantMap{
            {"slug", c.slug}, {"name", c.name}, {"countText", QStringLiteral("(%1)").arg(c.episodeCount)}});
    return out;
}

void GuestDetailViewModel::selectEpisode(int index)
{
    if (m_guest && index >= 0 && index < m_guest->episodes.size())
        Q_EMIT videoSelected(m_guest->episodes.at(index).asVideo());
}

void GuestDetailViewModel::viewProfile()
{
    if (m_guest && m_guest->linkedUid && !m_guest->linkedUid->isEmpty())
        Q_EMIT memberSelected(*m_guest->linkedUid);
}
