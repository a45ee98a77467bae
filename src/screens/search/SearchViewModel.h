#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "EpisodeListModel.h"
#include "SearchOptions.h"
#include "SearchResponse.h"
#include "TaskKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class Clock;

// A forum topic among the results; its counts as text, with every digit a double would round.
struct SearchTopicRow
{
    Q_GADGET
    QML_VALUE_TYPE(searchTopicRow)
    QML_UNCREATABLE("Made by the search model")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString author MEMBER author CONSTANT)
    Q_PROPERTY(QString commentCount MEMBER commentCount CONSTANT)
    Q_PROPERTY(QString voteScore MEMBER voteScore CONSTANT)
public:
    QString title;
    QString author;
    QString commentCount;
    QString voteScore;

    bool operator==(const SearchTopicRow &) const = default;
};

// The Search tab: the query with its 0.4 s debounce, the tab, sort and date options, one
// "search.php" request at a time and the state the results area shows. Only the newest search
// applies its reply; a superseded one applies nothing, not even its loading flag.
class SearchViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each search screen")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int searchTab READ searchTabValue WRITE setSearchTabValue NOTIFY optionsChanged)
    Q_PROPERTY(int sortOption READ sortOptionValue WRITE setSortOptionValue NOTIFY optionsChanged)
    Q_PROPERTY(int dateRange READ dateRangeValue WRITE setDateRangeValue NOTIFY optionsChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)
    Q_PROPERTY(QStringList dateRangeLabels READ dateRangeLabels CONSTANT)
    // The pickers' entries after their default.
    Q_PROPERTY(QStringList sortChoices READ sortChoices CONSTANT)
    Q_PROPERTY(QStringList dateRangeChoices READ dateRangeChoices CONSTANT)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY stateChanged)
    Q_PROPERTY(bool hasSearched READ hasSearched NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
    Q_PROPERTY(QString noResultsText READ noResultsText NOTIFY queryChanged)
    Q_PROPERTY(EpisodeListModel *episodes READ episodes CONSTANT)
    Q_PROPERTY(QList<SearchTopicRow> topics READ topicRows NOTIFY stateChanged)
    Q_PROPERTY(bool showsEpisodes READ showsEpisodes NOTIFY stateChanged)
    Q_PROPERTY(bool showsTopics READ showsTopics NOTIFY stateChanged)
    Q_PROPERTY(int episodeCount READ episodeCount NOTIFY stateChanged)
    Q_PROPERTY(int topicCount READ topicCount NOTIFY stateChanged)
    Q_PROPERTY(bool hasFeaturedBand READ hasFeaturedBand NOTIFY stateChanged)
    Q_PROPERTY(QString bandName READ bandName NOTIFY stateChanged)
    Q_PROPERTY(QString bandGenre READ bandGenre NOTIFY stateChanged)
    Q_PROPERTY(QString bandEpisodesText READ bandEpisodesText NOTIFY stateChanged)
    Q_PROPERTY(QUrl bandImageUrl READ bandImageUrl NOTIFY stateChanged)
    Q_PROPERTY(bool hasBandImage READ hasBandImage NOTIFY stateChanged)

public:
    enum DisplayState { Searching, Prompt, Failed, NoResults, Results };
    Q_ENUM(DisplayState)

    static constexpr int kLimit = 20;

    SearchViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, WatchHistoryStore *history,
                    ContentMapStore *contentMap, QObject *parent = nullptr);
    // Leaving the screen cancels the running search, then the pending debounce.
    ~SearchViewModel() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    // The query as sent: spaces and tabs trimmed at both ends, line breaks kept.
    QString trimmedQuery() const;
    SearchTab searchTab() const { return m_tab; }
    void setSearchTab(SearchTab tab);
    SearchSort sortOption() const { return m_sort; }
    void setSortOption(SearchSort sort);
    SearchDateRange dateRange() const { return m_dateRange; }
    void setDateRange(SearchDateRange range);

    // "q" and "limit", and each option only when it is not its default.
    QueryItems buildQuery(const QString &trimmedQuery) const;

    bool isSearching() const { return m_isSearching; }
    bool hasSearched() const { return m_hasSearched; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    DisplayState displayState() const;
    QString noResultsText() const;

    EpisodeListModel *episodes() const { return m_episodes; }
    const QList<SearchTopic> &topics() const { return m_topics; }
    const std::optional<FeaturedBand> &featuredBand() const { return m_featuredBand; }
    bool showsEpisodes() const;
    bool showsTopics() const;
    int episodeCount() const { return int(m_episodes->videos().size()); }
    int topicCount() const { return int(m_topics.size()); }
    bool hasFeaturedBand() const { return m_featuredBand.has_value(); }
    QString bandName() const;
    QString bandGenre() const;
    QString bandEpisodesText() const;
    QUrl bandImageUrl() const; // empty: no picture
    bool hasBandImage() const { return !bandImageUrl().isEmpty(); }

    // Return in the field: at once, leaving a pending debounce to run too.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void retry();
    // The clear button: an empty query and no results; a running search still ends.
    Q_INVOKABLE void clear();
    void performSearch();
    void clearResults();

    Q_INVOKABLE void selectEpisode(int row);
    Q_INVOKABLE void selectTopic(int index);
    Q_INVOKABLE void selectBand();

Q_SIGNALS:
    void queryChanged();
    void optionsChanged();
    void stateChanged();
    void videoSelected(const Video &video);
    void topicSelected(qint64 id);
    void bandSelected(const QString &slug);

private:
    void handleQueryChange();
    void optionChanged();
    QCoro::Task<void> debounceThenSearch(CancelToken token);
    QCoro::Task<void> runSearch(quint64 generation, QString trimmedQuery);

    QStringList tabLabels() const;
    QStringList sortLabels() const;
    QStringList dateRangeLabels() const;
    QStringList sortChoices() const { return sortLabels().mid(1); }
    QStringList dateRangeChoices() const { return dateRangeLabels().mid(1); }
    int searchTabValue() const { return int(m_tab); }
    void setSearchTabValue(int tab);
    int sortOptionValue() const { return int(m_sort); }
    void setSortOptionValue(int sort);
    int dateRangeValue() const { return int(m_dateRange); }
    void setDateRangeValue(int range);
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QList<SearchTopicRow> topicRows() const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QUrl m_siteBaseURL;
    EpisodeListModel *m_episodes;
    QString m_query;
    SearchTab m_tab = SearchTab::all;
    SearchSort m_sort = SearchSort::relevant;
    SearchDateRange m_dateRange = SearchDateRange::allTime;
    QList<SearchTopic> m_topics;
    std::optional<FeaturedBand> m_featuredBand;
    bool m_isSearching = false;
    bool m_hasSearched = false;
    std::optional<QString> m_errorMessage;
    CancelToken m_debounceToken;
    // A search applies its reply only while its generation is the latest.
    quint64 m_searchGeneration = 0;
    TaskKeeper m_tasks{this};
};
