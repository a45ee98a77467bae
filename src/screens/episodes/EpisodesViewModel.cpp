/*
 * Drives a paged grid of episodes that can be searched, sorted and narrowed to a year. Each filter
 * setter announces its change, then handleFilterChange cancels any search wait, supersedes the
 * running loads and reloads at once or after a pause. Loads carry a generation from m_paging,
 * whose run() takes the request and the handler for its response. The appearance load is started
 * as view work; the other tasks are the member's, and a retired model waits for them.
 */
#include "EpisodesViewModel.h"

#include "AppError.h"
#include "Clock.h"
#include "EpisodesResponse.h"
#include "TextTrim.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kSearchDebounce = 400ms;

} // namespace

EpisodesViewModel::EpisodesViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL,
                                     WatchHistoryStore *history, ContentMapStore *contentMap, QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_siteBaseURL(std::move(siteBaseURL)),
      m_episodes(new EpisodeListModel(history, contentMap, m_siteBaseURL, this))
{}

EpisodesViewModel::~EpisodesViewModel()
{
    m_debounceToken.cancel();
}

void EpisodesViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT filtersChanged();
    Q_EMIT stateChanged();
    handleFilterChange(Change::debounced);
}

void EpisodesViewModel::setSortOption(EpisodeSort sort)
{
    if (sort == m_sortOption)
        return;
    m_sortOption = sort;
    // A position means a rank only when sorting by views or likes, so the recent order ranks no
    // row.
    m_episodes->setRankedCount(sort == EpisodeSort::recent ? 0 : kRankedCount);
    Q_EMIT filtersChanged();
    Q_EMIT stateChanged();
    handleFilterChange(Change::immediate);
}

void EpisodesViewModel::setSelectedYear(std::optional<int> year)
{
    if (year == m_selectedYear)
        return;
    m_selectedYear = year;
    Q_EMIT filtersChanged();
    Q_EMIT stateChanged();
    handleFilterChange(Change::immediate);
}

void EpisodesViewModel::setSortOptionValue(int sort)
{
    // List positions and enum values coincide, so 1 becomes EpisodeSort::views. A number outside
    // the list is ignored.
    if (sort >= 0 && sort < allEpisodeSorts().size())
        setSortOption(EpisodeSort(sort));
}

void EpisodesViewModel::setSelectedYearValue(int year)
{
    setSelectedYear(year > 0 ? std::optional<int>(year) : std::nullopt);
}

bool EpisodesViewModel::hasActiveFilters() const
{
    // Blanks alone are no filter, in step with buildQuery, which sends no search for them.
    return !trimBlanks(m_searchText).isEmpty() || m_sortOption != EpisodeSort::recent ||
           m_selectedYear.has_value();
}

QList<int> EpisodesViewModel::availableYears() const
{
    QList<int> years;
    const int current = m_clock->now().toLocalTime().date().year();
    // Newest first. The max keeps kFirstYear in the list even when the clock reads an earlier
    // year.
    for (int year = std::max(current, kFirstYear); year >= kFirstYear; --year)
        years.append(year);
    return years;
}

EpisodesViewModel::DisplayState EpisodesViewModel::displayState() const
{
    // Rows on hand always win: loading and errors show only while the list is empty, and loading
    // is tested first so that it hides an earlier error.
    const bool empty = videos().isEmpty();
    if (isLoading() && empty)
        return Loading;
    if (errorMessage() && empty)
        return Failed;
    if (empty)
        return Empty;
    return Grid;
}

QueryItems EpisodesViewModel::buildQuery(int page) const
{
    // Filters at their defaults are left out, so an unfiltered request has just page and limit. A
    // search typed as " rock " is sent as "rock".
    QueryItems query{{"page", QString::number(page)}, {"limit", QString::number(kPageSize)}};
    const QString search = trimBlanks(m_searchText);
    if (!search.isEmpty())
        query.insert("search", search);
    if (m_sortOption != EpisodeSort::recent)
        query.insert("sort", episodeSortRawValue(m_sortOption));
    if (m_selectedYear)
        query.insert("year", QString::number(*m_selectedYear));
    return query;
}

QString EpisodesViewModel::episodeLink(const Video &video) const
{
    return m_siteBaseURL.toString() + QStringLiteral("/p/") + video.id;
}

void EpisodesViewModel::appear()
{
    // The keeper remembers the generation it takes here, which is how retire() can tell whether
    // the appearance's load is still the current one.
    m_tasks.startForView(loadEpisodes(m_tasks.appear(m_paging.generation(Load::firstPage))));
}

void EpisodesViewModel::retire()
{
    // The appearance load belongs to the view and ends with it, handing nothing on.
    m_tasks.retire(m_paging.generation(Load::firstPage));
}

void EpisodesViewModel::retry()
{
    m_paging.supersedeAll();
    m_tasks.start(loadEpisodes(m_paging.start(Load::firstPage)));
}

void EpisodesViewModel::loadMore()
{
    // Repeated calls while a page is loading start nothing more, and neither does a call after the
    // last page.
    if (isLoadingMore() || !hasMorePages())
        return;
    m_tasks.start(loadMoreEpisodes(m_paging.start(Load::nextPage)));
}

void EpisodesViewModel::clearFilters()
{
    // The search goes first: set last, its change would supersede the immediate load of the other
    // two. When only the search was set, the reload comes after the usual wait.
    setSearchText(QString());
    setSortOption(EpisodeSort::recent);
    setSelectedYear(std::nullopt);
}

void EpisodesViewModel::handleFilterChange(Change change)
{
    // Done before the branch, so loads for the old filters are superseded even while a search is
    // still waiting.
    m_debounceToken.cancel();
    m_paging.supersedeAll();
    if (change == Change::immediate) {
        clearAndLoad();
        return;
    }
    m_debounceToken = CancelToken::create();
    m_tasks.start(debounceThenLoad(m_debounceToken));
}

void EpisodesViewModel::clearAndLoad()
{
    // A page asked for during the search wait is as stale as the loads before it.
    const quint64 generation = m_paging.startOver();
    m_episodes->setVideos({});
    Q_EMIT stateChanged();
    m_tasks.start(loadEpisodes(generation));
}

QCoro::Task<void> EpisodesViewModel::debounceThenLoad(CancelToken token)
{
    // The wait can outlast this object, so `self` is tested before any member is used again.
    const QPointer<EpisodesViewModel> self(this);
    Clock *clock = m_clock;
    try {
        co_await clock->sleep(kSearchDebounce, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // The token is tested as well, since a newer filter change may have cancelled a wait that had
    // already run out.
    if (!self || token.isCancelled())
        co_return;
    clearAndLoad();
}

QCoro::Task<EpisodesResponse> EpisodesViewModel::requestPage(int page)
{
    // This is not itself a coroutine, so without a client it throws at the call and not when a
    // task is awaited.
    if (!m_client)
        throw CancelledError();
    return m_client->get<EpisodesResponse>(QStringLiteral("videos.php"), buildQuery(page), false);
}

QCoro::Task<void> EpisodesViewModel::loadEpisodes(quint64 generation)
{
    return m_paging.run(
        Load::firstPage, generation, [this] { return requestPage(1); },
        [this](const EpisodesResponse &response) {
            // Rows and total are set before applyPage emits, so whoever listens reads the new
            // values.
            m_episodes->setVideos(response.videos);
            m_totalCount = response.total;
            applyPage(response);
        });
}

QCoro::Task<void> EpisodesViewModel::loadMoreEpisodes(quint64 generation)
{
    // Fixed before the request is made: with page 2 current it asks for 3, even if currentPage()
    // changes meanwhile.
    const int requested = currentPage() + 1;
    return m_paging.run(
        Load::nextPage, generation, [this, requested] { return requestPage(requested); },
        [this](const EpisodesResponse &response) {
            m_episodes->append(response.videos);
            applyPage(response);
        });
}

void EpisodesViewModel::applyPage(const EpisodesResponse &response)
{
    // The page numbers come from the response, not from what was asked. The second signal then
    // hands out all the rows so far, not just the new page.
    m_paging.setPages(response.page, response.pages);
    Q_EMIT stateChanged();
    Q_EMIT episodesProvided(videos());
}

const Video *EpisodesViewModel::videoAt(int row) const
{
    // Points into the list model's own storage, so it must not be kept past the next change of
    // rows.
    return row >= 0 && row < videos().size() ? &videos().at(row) : nullptr;
}

void EpisodesViewModel::selectEpisode(int row)
{
    if (const Video *video = videoAt(row))
        Q_EMIT videoSelected(*video);
}

QString EpisodesViewModel::episodeLinkAt(int row) const
{
    const Video *video = videoAt(row);
    return video ? episodeLink(*video) : QString();
}

QString EpisodesViewModel::sortLabel(int sort) const
{
    return sort >= 0 && sort < allEpisodeSorts().size() ? episodeSortLabel(EpisodeSort(sort)) : QString();
}
