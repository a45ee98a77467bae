/*
 * Turns typed text and option changes into searches and holds what the results area reads. Typing
 * waits out a cancellable debounce, while option changes, submit and retry go straight to
 * performSearch, which gives each run a new generation number. runSearch sends the request and
 * applies the outcome only if its number is still the newest. displayState and the getters derive
 * what is shown from the held results and flags, and stateChanged tells QML to read them again.
 */
#include "SearchViewModel.h"

#include "AppError.h"
#include "Clock.h"
#include "MediaURL.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kDebounce = 400ms;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

// The episode model is given m_siteBaseURL because the parameter has been moved from by then, so
// that member must stay declared before m_episodes.
SearchViewModel::SearchViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL,
                                 WatchHistoryStore *history, ContentMapStore *contentMap, QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_siteBaseURL(std::move(siteBaseURL)),
      m_episodes(new EpisodeListModel(history, contentMap, m_siteBaseURL, this))
{}

SearchViewModel::~SearchViewModel()
{
    // A QPointer to this object is cleared only later, in QObject's destructor; the raised
    // generation already marks a running search as superseded.
    ++m_searchGeneration;
    m_debounceToken.cancel();
}

void SearchViewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    handleQueryChange();
}

QString SearchViewModel::trimmedQuery() const
{
    // For " \tdoom " start stops at 2 and end at 6, giving "doom". In an all-blank query start
    // reaches end, the second loop does not run and the result is empty.
    qsizetype start = 0;
    qsizetype end = m_query.size();
    while (start < end && isBlank(m_query.at(start)))
        ++start;
    while (end > start && isBlank(m_query.at(end - 1)))
        --end;
    return m_query.mid(start, end - start);
}

void SearchViewModel::handleQueryChange()
{
    // Each edit replaces the pending wait: with edits at 0 and 300 ms the first wait is cancelled
    // and the search starts at about 700 ms. A blank query only cancels, leaving the held results
    // in place.
    m_debounceToken.cancel();
    if (trimmedQuery().isEmpty())
        return;
    m_debounceToken = CancelToken::create();
    m_tasks.start(debounceThenSearch(m_debounceToken));
}

QCoro::Task<void> SearchViewModel::debounceThenSearch(CancelToken token)
{
    const QPointer<SearchViewModel> self(this);
    Clock *clock = m_clock;
    try {
        co_await clock->sleep(kDebounce, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // The model may be gone or a newer edit may have cancelled the token by the time the sleep
    // resumes. The token is a by-value parameter, so it lives in the coroutine and not in the
    // model.
    if (!self || token.isCancelled())
        co_return;
    performSearch();
}

void SearchViewModel::performSearch()
{
    const QString trimmed = trimmedQuery();
    if (trimmed.isEmpty())
        return;
    // The number is raised before the new run starts, so a search still waiting for its reply is
    // superseded from here on.
    m_tasks.start(runSearch(++m_searchGeneration, trimmed));
}

QueryItems SearchViewModel::buildQuery(const QString &trimmedQuery) const
{
    QueryItems query{{QStringLiteral("q"), trimmedQuery}, {QStringLiteral("limit"), QString::number(kLimit)}};
    if (const auto type = SearchOptions::queryValue(m_tab))
        query.insert(QStringLiteral("type"), *type);
    if (const auto sort = SearchOptions::queryValue(m_sort))
        query.insert(QStringLiteral("sort"), *sort);
    if (const auto range = SearchOptions::queryValue(m_dateRange))
        query.insert(QStringLiteral("date_range"), *range);
    return query;
}

QCoro::Task<void> SearchViewModel::runSearch(quint64 generation, QString trimmedQuery)
{
    const QPointer<SearchViewModel> self(this);
    // Tests self first, so the generation is never read from a destroyed model. If search 1 is
    // waiting when search 2 starts, reply 1 finds 1 != 2 and returns, leaving the loading flag to
    // search 2.
    const auto superseded = [&] { return !self || generation != m_searchGeneration; };
    m_isSearching = true;
    m_hasSearched = true;
    m_errorMessage.reset();
    Q_EMIT stateChanged();
    try {
        // Without a client the run ends like a cancelled one: loading stops and no error is shown.
        if (!m_client)
            throw CancelledError();
        auto request =
            m_client->get<SearchResponse>(QStringLiteral("search.php"), buildQuery(trimmedQuery), false);
        const SearchResponse response = co_await request;
        if (superseded())
            co_return;
        m_episodes->setVideos(response.episodes.results);
        m_topics = response.vazavarTopics.results;
        m_featuredBand = response.featuredBand;
    } catch (const CancelledError &) {
        // A cancelled search that is still the newest falls through to the end, so the loading
        // flag is cleared and the earlier results stay.
        if (superseded())
            co_return;
    } catch (...) {
        if (superseded())
            co_return;
        m_episodes->setVideos({});
        m_topics.clear();
        m_errorMessage = errorDescription(std::current_exception());
    }
    m_isSearching = false;
    Q_EMIT stateChanged();
}

void SearchViewModel::setSearchTab(SearchTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    optionChanged();
}

void SearchViewModel::setSortOption(SearchSort sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    optionChanged();
}

void SearchViewModel::setDateRange(SearchDateRange range)
{
    if (range == m_dateRange)
        return;
    m_dateRange = range;
    optionChanged();
}

void SearchViewModel::optionChanged()
{
    Q_EMIT optionsChanged();
    // The tab filters what is held at once, whether or not a search starts.
    Q_EMIT stateChanged();
    // The search below already uses the current text, so a pending debounce would only send it a
    // second time.
    m_debounceToken.cancel();
    performSearch();
}

void SearchViewModel::submit()
{
    performSearch();
}

void SearchViewModel::retry()
{
    performSearch();
}

void SearchViewModel::clear()
{
    // Emptying the query first cancels a pending debounce, so the old text starts no search
    // afterwards. If the query was already empty, setQuery does nothing and the results are still
    // cleared.
    setQuery(QString());
    clearResults();
}

void SearchViewModel::clearResults()
{
    m_episodes->setVideos({});
    m_topics.clear();
    m_featuredBand.reset();
    m_hasSearched = false;
    Q_EMIT stateChanged();
}

SearchViewModel::DisplayState SearchViewModel::displayState() const
{
    // The order matters: a running search hides earlier results and errors, and Prompt comes
    // before Failed because clearResults leaves m_errorMessage set.
    if (m_isSearching)
        return Searching;
    if (!m_hasSearched)
        return Prompt;
    if (m_errorMessage)
        return Failed;
    // The featured band alone is no result.
    if (m_episodes->videos().isEmpty() && m_topics.isEmpty())
        return NoResults;
    return Results;
}

QString SearchViewModel::noResultsText() const
{
    return QStringLiteral("No results for \"%1\"").arg(m_query);
}

bool SearchViewModel::showsEpisodes() const
{
    // The tab hides held episodes without dropping them, so they can reappear on a tab change
    // before any reply arrives.
    return !m_episodes->videos().isEmpty() && m_tab != SearchTab::vazavar;
}

bool SearchViewModel::showsTopics() const
{
    return !m_topics.isEmpty() && m_tab != SearchTab::episodes;
}

QString SearchViewModel::bandName() const
{
    return m_featuredBand ? m_featuredBand->name : QString();
}

QString SearchViewModel::bandGenre() const
{
    return m_featuredBand ? m_featuredBand->genre.value_or(QString()) : QString();
}

QString SearchViewModel::bandEpisodesText() const
{
    return m_featuredBand ? QStringLiteral("%1 episodes").arg(m_featuredBand->episodeCount) : QString();
}

QUrl SearchViewModel::bandImageUrl() const
{
    if (!m_featuredBand)
        return {};
    // No band and no usable picture both give an empty URL, which is what hasBandImage tests.
    return bandImageURL(m_featuredBand->heroImage, m_siteBaseURL).value_or(QUrl());
}

QList<SearchTopicRow> SearchViewModel::topicRows() const
{
    QList<SearchTopicRow> rows;
    for (const SearchTopic &topic : m_topics)
        rows.append({.title = topic.title,
                     .author = topic.displayName.value_or(QStringLiteral("Anonymous")),
                     .commentCount = QString::number(topic.commentCount),
                     .voteScore = QString::number(topic.voteScore)});
    return rows;
}

void SearchViewModel::selectEpisode(int row)
{
    const QList<Video> &videos = m_episodes->videos();
    // A row outside the current list, such as one from before the results were replaced, is
    // ignored.
    if (row >= 0 && row < videos.size())
        Q_EMIT videoSelected(videos.at(row));
}

void SearchViewModel::selectTopic(int index)
{
    if (index >= 0 && index < m_topics.size())
        Q_EMIT topicSelected(m_topics.at(index).id);
}

void SearchViewModel::selectBand()
{
    if (m_featuredBand)
        Q_EMIT bandSelected(m_featuredBand->slug);
}

QStringList SearchViewModel::tabLabels() const
{
    QStringList labels;
    for (SearchTab tab : SearchOptions::allTabs())
        labels << SearchOptions::label(tab);
    return labels;
}

QStringList SearchViewModel::sortLabels() const
{
    QStringList labels;
    // sortChoices drops the first label, so allSorts must list the default first; the same holds
    // for allDateRanges below.
    for (SearchSort sort : SearchOptions::allSorts())
        labels << SearchOptions::label(sort);
    return labels;
}

QStringList SearchViewModel::dateRangeLabels() const
{
    QStringList labels;
    for (SearchDateRange range : SearchOptions::allDateRanges())
        labels << SearchOptions::label(range);
    return labels;
}

void SearchViewModel::setSearchTabValue(int tab)
{
    // QML passes a plain int, so it is checked before the cast. This relies on the enum values
    // running from 0 without gaps, as the list size is the upper bound.
    if (tab >= 0 && tab < SearchOptions::allTabs().size())
        setSearchTab(SearchTab(tab));
}

void SearchViewModel::setSortOptionValue(int sort)
{
    if (sort >= 0 && sort < SearchOptions::allSorts().size())
        setSortOption(SearchSort(sort));
}

void SearchViewModel::setDateRangeValue(int range)
{
    if (range >= 0 && range < SearchOptions::allDateRanges().size())
        setDateRange(SearchDateRange(range));
}
