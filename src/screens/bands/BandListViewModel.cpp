/*
 * Turns changes of search, sort, genre and era into page loads of the band list, and derives what
 * the view displays from their state. A filter setter stores its value, announces it and calls
 * resetAndFetch(), which ends the load under way and reloads page 1, for the search text after a
 * wait. loadMore() adds the next page, while appear() and retry() reload page 1 without emptying
 * the list first. The loads run through m_paging, where a generation tells a current load from an
 * outdated one.
 */
#include "BandListViewModel.h"

#include "AppError.h"
#include "Clock.h"
#include "TextTrim.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kSearchDebounce = 400ms;

int pageNumber(std::optional<qint64> value, int fallback)
{
    // Clamped before the narrowing to int: -3 becomes 0 and a figure beyond int's range its
    // maximum. The fallback serves only an absent value.
    return value ? int(std::clamp<qint64>(*value, 0, std::numeric_limits<int>::max())) : fallback;
}

} // namespace

// The argument is already moved from when the list is made, so the list takes its URL from the
// member. This needs m_siteBaseURL declared before m_bands.
BandListViewModel::BandListViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_siteBaseURL(std::move(siteBaseURL)),
      m_bands(new BandListModel(m_siteBaseURL, this))
{}

BandListViewModel::~BandListViewModel()
{
    m_debounceToken.cancel();
}

QStringList BandListViewModel::genres()
{
    return {QStringLiteral("Alternative Rock"), QStringLiteral("Blues Rock"), QStringLiteral("Classic Rock"),
            QStringLiteral("Glam Metal"),       QStringLiteral("Grunge"),     QStringLiteral("Hard Rock"),
            QStringLiteral("Heavy Metal"),      QStringLiteral("Indie Rock"), QStringLiteral("Post-Grunge"),
            QStringLiteral("Progressive Rock"), QStringLiteral("Punk Rock"),  QStringLiteral("Southern Rock"),
            QStringLiteral("Thrash Metal")};
}

QStringList BandListViewModel::decades()
{
    return {QStringLiteral("1960s"), QStringLiteral("1970s"), QStringLiteral("1980s"),
            QStringLiteral("1990s"), QStringLiteral("2000s"), QStringLiteral("2010s"),
            QStringLiteral("2020s")};
}

void BandListViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT filtersChanged();
    resetAndFetch(true);
}

void BandListViewModel::setSortOption(BandSort sort)
{
    if (sort == m_sortOption)
        return;
    m_sortOption = sort;
    Q_EMIT filtersChanged();
    resetAndFetch(false);
}

void BandListViewModel::setSelectedGenre(const std::optional<QString> &genre)
{
    if (genre == m_selectedGenre)
        return;
    m_selectedGenre = genre;
    Q_EMIT filtersChanged();
    resetAndFetch(false);
}

void BandListViewModel::setSelectedEra(const std::optional<QString> &era)
{
    if (era == m_selectedEra)
        return;
    m_selectedEra = era;
    Q_EMIT filtersChanged();
    resetAndFetch(false);
}

void BandListViewModel::setSortOptionValue(int sort)
{
    // The bounds are checked before the cast, so a number from the view that stands for no sort is
    // ignored.
    if (sort >= 0 && sort < allBandSorts().size())
        setSortOption(BandSort(sort));
}

void BandListViewModel::setSelectedGenreText(const QString &genre)
{
    setSelectedGenre(genre.isEmpty() ? std::nullopt : std::optional<QString>(genre));
}

void BandListViewModel::setSelectedEraText(const QString &era)
{
    setSelectedEra(era.isEmpty() ? std::nullopt : std::optional<QString>(era));
}

bool BandListViewModel::hasActiveFilters() const
{
    // A search of blanks alone does not count, just as buildQuery() leaves it out.
    return !trimBlanks(m_searchText).isEmpty() || m_sortOption != BandSort::name || m_selectedGenre ||
           m_selectedEra;
}

BandListViewModel::DisplayState BandListViewModel::displayState() const
{
    // Bands on screen win over everything else: a reload or an error shows as Loading or Failed
    // only while the list is empty.
    const bool empty = bands().isEmpty();
    if (isLoading() && empty)
        return Loading;
    if (errorMessage() && empty)
        return Failed;
    if (empty)
        return Empty;
    return Grid;
}

QueryItems BandListViewModel::buildQuery(int page) const
{
    QueryItems query{{"page", QString::number(page)},
                     {"limit", QString::number(kPageSize)},
                     {"sort", bandSortRawValue(m_sortOption)}};
    const QString search = trimBlanks(m_searchText);
    if (!search.isEmpty())
        query.insert("search", search);
    if (m_selectedGenre)
        query.insert("genre", *m_selectedGenre);
    if (m_selectedEra)
        query.insert("era", *m_selectedEra);
    return query;
}

QString BandListViewModel::bandLink(const Band &band) const
{
    return m_siteBaseURL.toString() + QStringLiteral("/bands/") + band.slug;
}

void BandListViewModel::appear()
{
    // This load is not recorded in m_fetchLoad, so cancelFetchTask() does not look after it; a
    // first-page load started later supersedes it by its generation.
    m_tasks.startForView(loadBands(m_tasks.appear(m_paging.generation(Load::firstPage))));
}

void BandListViewModel::retire()
{
    // The appearance load belongs to the view and ends with it, handing nothing on.
    m_tasks.retire(m_paging.generation(Load::firstPage));
}

void BandListViewModel::retry()
{
    cancelFetchTask();
    startFetchTask(Load::firstPage);
}

void BandListViewModel::loadMore()
{
    if (isLoadingMore() || !hasMorePages())
        return;
    cancelFetchTask();
    startFetchTask(Load::nextPage);
}

// With a genre and a search set, clearing the genre starts a reload that still carries the old
// search; clearing the text then ends that load, and after the wait one without filters follows.
void BandListViewModel::clearFilters()
{
    // Each change takes its own path; the search text's wait comes last, so the reloads of the
    // others cannot cancel it.
    setSortOption(BandSort::name);
    setSelectedGenre(std::nullopt);
    setSelectedEra(std::nullopt);
    setSearchText(QString());
}

void BandListViewModel::resetAndFetch(bool debounced)
{
    // An earlier wait must end first, or it would reload a second time after this change.
    m_debounceToken.cancel();
    cancelFetchTask();
    if (!debounced) {
        clearAndFetch();
        return;
    }
    // The list stays during the wait, but the cancel may have lowered a loading flag, and
    // showsSummary depends on the filters yet notifies through this signal.
    Q_EMIT stateChanged();
    m_debounceToken = CancelToken::create();
    m_tasks.start(debounceThenFetch(m_debounceToken));
}

// Ends a load by outdating its generation; nothing here stops the request itself. m_fetchLoad
// stays set after its load has finished, so a value in it does not mean that one is running.
void BandListViewModel::cancelFetchTask()
{
    if (!m_fetchLoad)
        return;
    // A cancelled load reports nothing; its flag ends here, unless a later load of its kind
    // already owns the flag.
    if (m_paging.isCurrent(*m_fetchLoad, m_fetchGeneration)) {
        m_paging.start(*m_fetchLoad);
        m_paging.setLoading(*m_fetchLoad, false, false);
    }
    m_fetchLoad.reset();
}

// The list is emptied before the load starts, so displayState() gives Loading instead of the old
// grid. m_totalCount keeps its former figure until the reply.
void BandListViewModel::clearAndFetch()
{
    m_paging.resetPages();
    m_bands->setBands({});
    startFetchTask(Load::firstPage);
}

void BandListViewModel::startFetchTask(Load load)
{
    m_fetchLoad = load;
    // The generation is taken before the load is made, as the load carries it and
    // cancelFetchTask() compares it later.
    m_fetchGeneration = m_paging.start(load);
    m_tasks.start(load == Load::firstPage ? loadBands(m_fetchGeneration)
                                          : loadNextBandPage(m_fetchGeneration));
}

QCoro::Task<void> BandListViewModel::debounceThenFetch(CancelToken token)
{
    const QPointer<BandListViewModel> self(this);
    Clock *clock = m_clock;
    try {
        co_await clock->sleep(kSearchDebounce, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // The object may have gone during the sleep, so self is tested before any member is used. The
    // token is tested again for a cancel that came too late to interrupt the sleep. Typing "r" and
    // then "ro" within 400 ms thus ends in one reload, with "ro".
    if (!self || token.isCancelled())
        co_return;
    clearAndFetch();
}

// Not a coroutine itself: without a client it throws at the call, and as a cancellation, so that
// no error message is meant to appear. The query takes the filters as they stand at this call.
QCoro::Task<BandListViewModel::Page> BandListViewModel::requestPage(int page)
{
    if (!m_client)
        throw CancelledError();
    return m_client->get<Page>(QStringLiteral("bands.php"), buildQuery(page), false);
}

QCoro::Task<void> BandListViewModel::loadBands(quint64 generation)
{
    return m_paging.run(
        Load::firstPage, generation, [this] { return requestPage(1); },
        [this](const Page &page) {
            m_paging.setPages(pageNumber(page.page, 1), pageNumber(page.pages, 1));
            // An absent or negative total counts as 0, which also hides the summary.
            m_totalCount = std::max<qint64>(0, page.total.value_or(0));
            m_bands->setBands(page.items);
        });
}

QCoro::Task<void> BandListViewModel::loadNextBandPage(quint64 generation)
{
    // Kept on failure for the error state, which needs an empty list: the grid shows no message.
    const int requested = currentPage() + 1;
    return m_paging.run(
        Load::nextPage, generation, [this, requested] { return requestPage(requested); },
        [this, requested](const Page &page) {
            // Figures missing from the reply fall back to what is known: after page 2 of 5, a
            // reply without them gives page 3 of 5.
            m_paging.setPages(pageNumber(page.page, requested), pageNumber(page.pages, totalPages()));
            m_bands->append(page.items);
        });
}

// The pointer leads into the model's list and holds only until that list changes; a row out of
// range gives null, which the callers test.
const Band *BandListViewModel::bandAt(int row) const
{
    return row >= 0 && row < bands().size() ? &bands().at(row) : nullptr;
}

void BandListViewModel::selectBand(int row)
{
    if (const Band *band = bandAt(row))
        Q_EMIT bandSelected(band->slug);
}

QString BandListViewModel::bandLinkAt(int row) const
{
    const Band *band = bandAt(row);
    return band ? bandLink(*band) : QString();
}

QString BandListViewModel::sortLabel(int sort) const
{
    return sort >= 0 && sort < allBandSorts().size() ? bandSortLabel(BandSort(sort)) : QString();
}
