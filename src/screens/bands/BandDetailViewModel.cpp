/*
 * Loads a band's record and its albums separately and derives from them the texts, links and cards
 * of the page. Each load carries the slug and a generation number, which tell whether its reply
 * still counts when it arrives. The getters compute afresh from the stored record and albums at
 * each read and give empty values while there are none. A band that fails to load shows as an
 * error only if no band is held, while failed albums are just logged.
 */
#include "BandDetailViewModel.h"

#include "AppError.h"
#include "EpisodeCards.h"
#include "LinkOpener.h"
#include "MediaURL.h"
#include "ScreensLogging.h"

namespace {

// An absent text becomes an invalid QVariant, which keeps it distinct from an empty text.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

BandDetailViewModel::BandDetailViewModel(APIClient *client, AuthStore *authStore, QUrl siteBaseURL,
                                         QObject *parent)
    : QObject(parent), m_client(client), m_authStore(authStore), m_siteBaseURL(std::move(siteBaseURL))
{}

void BandDetailViewModel::setBandSlug(const QString &slug)
{
    if (slug == m_bandSlug)
        return;
    m_bandSlug = slug;
    Q_EMIT bandSlugChanged();
    // Before the page is shown the slug is only stored; appear() then loads it.
    if (m_shown)
        loadAll();
}

BandDetailViewModel::DisplayState BandDetailViewModel::displayState() const
{
    // A band already held outranks both loading and failure, so a reload or a failed retry keeps
    // the content on screen. Waiting is left for when there is no load, error or band, as before
    // appear().
    if (isLoading() && !m_band)
        return Loading;
    if (errorMessage() && !m_band)
        return Failed;
    return m_band ? Content : Waiting;
}

void BandDetailViewModel::appear()
{
    m_shown = true;
    loadAll();
}

void BandDetailViewModel::retire()
{
    m_shown = false;
    // A number is taken here without a load to go with it, which makes the replies still under way
    // outdated. The album counter is raised for the same reason.
    m_load.start();
    ++m_albumGeneration;
    m_tasks.retire();
}

void BandDetailViewModel::loadAll()
{
    m_tasks.startForView(loadBand(m_bandSlug, m_load.start()));
    m_tasks.startForView(loadAlbums(m_bandSlug, ++m_albumGeneration));
}

void BandDetailViewModel::retry()
{
    // Not bound to the page: any band load of the same slug started later still wins.
    m_tasks.start(loadBand(m_bandSlug, m_load.start()));
}

QCoro::Task<BandDetailResponse> BandDetailViewModel::requestBand(const QString &slug)
{
    if (!m_client)
        throw CancelledError();
    const bool signedIn = m_authStore && m_authStore->isSignedIn();
    return m_client->get<BandDetailResponse>(QStringLiteral("bands.php"), {{"slug", slug}}, signedIn);
}

QCoro::Task<void> BandDetailViewModel::loadBand(QString slug, quint64 generation)
{
    // The first function tells whether the load still counts, the second makes the request and the
    // third stores the record. The slug is compared as well because a slug set while the page is
    // hidden takes no new number.
    return m_load.run([this, slug, generation] { return m_load.isCurrent(generation) && slug == m_bandSlug; },
                      [this, slug] { return requestBand(slug); },
                      [this](const BandDetailResponse &response) {
                          m_band = response.band;
                          Q_EMIT bandChanged();
                      });
}

QCoro::Task<void> BandDetailViewModel::loadAlbums(QString slug, quint64 generation)
{
    const QPointer<BandDetailViewModel> self(this);
    // The albums are cleared before the request, unlike the band, so the old band's albums do not
    // stay beside a new one. They remain empty if the load fails.
    m_albums.clear();
    Q_EMIT albumsChanged();
    try {
        if (!m_client)
            co_return;
        auto request = m_client->get<std::optional<BandAlbumsResponse>>(QStringLiteral("band-albums.php"),
                                                                        {{"slug", slug}}, false);
        const std::optional<BandAlbumsResponse> response = co_await request;
        // The pointer has to be tested first, since the generation is a member of the model that
        // may be gone. An empty response leaves the list empty.
        if (!self || generation != m_albumGeneration || !response)
            co_return;
        m_albums = response->albums;
        Q_EMIT albumsChanged();
    } catch (...) {
        qCDebug(lcScreens) << "albums not loaded:" << errorDescription(std::current_exception());
    }
}

QVariant BandDetailViewModel::genre() const
{
    return m_band ? optionalText(m_band->genre) : QVariant();
}

QVariant BandDetailViewModel::era() const
{
    return m_band ? optionalText(m_band->era) : QVariant();
}

QString BandDetailViewModel::episodeCountText() const
{
    return m_band ? QStringLiteral("%1 episodes").arg(m_band->episodeCount) : QString();
}

QUrl BandDetailViewModel::heroURL() const
{
    return m_band ? bandImageURL(m_band->heroImage, m_siteBaseURL).value_or(QUrl()) : QUrl();
}

QString BandDetailViewModel::bandLink() const
{
    if (!m_band)
        return {};
    // Built from the loaded record's slug, not the requested one, so that during a change of band
    // the link still matches the band on screen.
    const QString link = m_siteBaseURL.toString() + QStringLiteral("/bands/") + m_band->slug;
    return LinkOpener::canOpenLink(link) ? link : QString();
}

QString BandDetailViewModel::compactNumber(qint64 number)
{
    // The larger unit is tried first: 2,500,000 gives "2.5M", 1,500 gives "1.5K" and 999 stays
    // "999".
    if (number >= 1'000'000)
        return QString::asprintf("%.1fM", double(number) / 1'000'000);
    if (number >= 1'000)
        return QString::asprintf("%.1fK", double(number) / 1'000);
    return QString::number(number);
}

QList<QPair<QString, QString>> BandDetailViewModel::statCells(const BandDetail &band)
{
    if (!band.stats)
        return {};
    QList<QPair<QString, QString>> cells{{compactNumber(band.stats->totalViews), QStringLiteral("Views")},
                                         {compactNumber(band.stats->totalFires), QStringLiteral("Fires")},
                                         {QString::number(band.episodeCount), QStringLiteral("Episodes")}};
    // The first four characters are taken as the year, so a text starting with "2019-" shows
    // "2019". Without a first episode the row has three cells.
    if (band.stats->firstEpisode)
        cells.append({band.stats->firstEpisode->left(4), QStringLiteral("Since")});
    return cells;
}

QList<BandStatCell> BandDetailViewModel::statCells() const
{
    QList<BandStatCell> out;
    if (m_band)
        for (const auto &[value, label] : statCells(*m_band))
            out.append({.value = value, .label = label});
    return out;
}

QList<EpisodeCard> BandDetailViewModel::episodes() const
{
    return m_band ? episodeCards(m_band->episodes) : QList<EpisodeCard>();
}

QList<RelatedBandCard> BandDetailViewModel::relatedBands() const
{
    QList<RelatedBandCard> out;
    if (!m_band)
        return out;
    for (const Band &b : m_band->relatedBands)
        out.append({.slug = b.slug,
                    .name = b.name,
                    .genre = optionalText(b.genre),
                    .imageURL = bandImageURL(b.heroImage, m_siteBaseURL).value_or(QUrl())});
    return out;
}

QList<BandTopicCard> BandDetailViewModel::topics() const
{
    QList<BandTopicCard> out;
    if (!m_band)
        return out;
    for (const BandVazaVarTopic &t : m_band->vazavarTopics)
        out.append({.title = t.title,
                    .voteScore = QString::number(t.voteScore),
                    .commentCount = QString::number(t.commentCount)});
    return out;
}

QList<AlbumCard> BandDetailViewModel::albumList() const
{
    QList<AlbumCard> out;
    for (const BandAlbum &a : m_albums) {
        // A link that is no web address gets no button; the later ones move up.
        QList<AlbumLink> links;
        // This order is the order of the buttons. Each symbol is paired with its link, so it stays
        // right when others drop out: with only the second and fourth links valid, the row is
        // "waveform", "radio".
        const std::pair<const char *, const std::optional<QString> *> services[] = {
            {"music.note", &a.appleMusicUrl},
            {"waveform", &a.spotifyUrl},
            {"play.circle", &a.youtubeMusicUrl},
            {"radio", &a.pandoraUrl}};
        for (const auto &[symbol, link] : services)
            if (const QUrl url = webAddress(*link); !url.isEmpty())
                links.append({.symbol = QString::fromLatin1(symbol), .url = url.toString()});
        // A year of zero or less counts as unknown and gives an empty text instead of a number.
        out.append({.title = a.title,
                    .yearText = a.year > 0 ? QString::number(a.year) : QString(),
                    .coverURL = webAddress(a.coverUrl),
                    .links = links});
    }
    return out;
}

void BandDetailViewModel::selectEpisode(int index)
{
    // The index comes from the page and is checked against the band now held, because at()
    // requires one within the list.
    if (m_band && index >= 0 && index < m_band->episodes.size())
        Q_EMIT videoSelected(m_band->episodes.at(index).asVideo());
}
