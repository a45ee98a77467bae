#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "EpisodeListModel.h"
#include "EpisodeSort.h"
#include "PagedListState.h"
#include "TaskKeeper.h"
#include "Video.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class Clock;
struct EpisodesResponse;

// The Episodes tab: the grid's filters, its page-by-page loading of "videos.php" and what the
// content area shows. A load that a filter change or "Retry" has superseded applies nothing
// when its reply arrives, so the newer load's state stands.
class EpisodesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each episode grid")
    Q_PROPERTY(EpisodeListModel *episodes READ episodes CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(int sortOption READ sortOptionValue WRITE setSortOptionValue NOTIFY filtersChanged)
    Q_PROPERTY(
        int selectedYear READ selectedYearValue WRITE setSelectedYearValue NOTIFY filtersChanged) // 0: all
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY filtersChanged)
    Q_PROPERTY(QList<int> availableYears READ availableYears CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY stateChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY stateChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY stateChanged)
    Q_PROPERTY(bool hasMorePages READ hasMorePages NOTIFY stateChanged)
    Q_PROPERTY(bool showsSummary READ showsSummary NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
public:
    enum DisplayState { Loading, Failed, Empty, Grid };
    Q_ENUM(DisplayState)
    static constexpr int kPageSize = 24;
    static constexpr int kRankedCount = 50;
    static constexpr int kFirstYear = 2020;

    EpisodesViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, WatchHistoryStore *history,
                      ContentMapStore *contentMap, QObject *parent = nullptr);
    ~EpisodesViewModel() override;

    EpisodeListModel *episodes() const { return m_episodes; }
    const QList<Video> &videos() const { return m_episodes->videos(); }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text); // debounced reload
    EpisodeSort sortOption() const { return m_sortOption; }
    void setSortOption(EpisodeSort sort); // reloads at once
    std::optional<int> selectedYear() const { return m_selectedYear; }
    void setSelectedYear(std::optional<int> year); // reloads at once
    bool hasActiveFilters() const;
    QList<int> availableYears() const;

    bool isLoading() const { return m_paging.isLoading(); }
    bool isLoadingMore() const { return m_paging.isLoadingMore(); }
    std::optional<QString> errorMessage() const { return m_paging.errorMessage(); }
    int currentPage() const { return m_paging.currentPage(); }
    int totalPages() const { return m_paging.totalPages(); }
    int totalCount() const { return m_totalCount; }
    bool hasMorePages() const { return m_paging.hasMorePages(); }
    bool showsSummary() const { return hasActiveFilters() && m_totalCount >= 1; }
    DisplayState displayState() const;

    // The query of a load of `page` with the filters as they are now.
    QueryItems buildQuery(int page) const;
    // The site base URL followed by "/p/" and the episode id.
    QString episodeLink(const Video &video) const;

    // The view was shown: page 1 with the current filters.
    Q_INVOKABLE void appear();
    // The view that showed the grid is gone. Its appearance load stops; the loads and the
    // search wait it started run to their end (still handing their episodes on), then the
    // model deletes itself.
    void retire();
    Q_INVOKABLE void retry();
    // The load-more sentinel came into view.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void clearFilters();

    Q_INVOKABLE void selectEpisode(int row);
    Q_INVOKABLE QString episodeLinkAt(int row) const;
    Q_INVOKABLE QString sortLabel(int sort) const;

Q_SIGNALS:
    void filtersChanged();
    void stateChanged();
    void videoSelected(const Video &video);
    // After every successful page load, with the whole list now shown.
    void episodesProvided(const QList<Video> &videos);

private:
    using Load = PagedListState::Load;
    enum class Change { immediate, debounced };
    void handleFilterChange(Change change);
    void clearAndLoad();
    // A load or wait started by the member (a filter change, "Retry", the next page): it is
    // counted until it ends, so a retired model lives until then.
    QCoro::Task<void> loadEpisodes(quint64 generation);
    QCoro::Task<void> loadMoreEpisodes(quint64 generation);
    QCoro::Task<void> debounceThenLoad(CancelToken token);
    QCoro::Task<EpisodesResponse> requestPage(int page);
    // What every page that lands shares, once its episodes are in the list.
    void applyPage(const EpisodesResponse &response);

    int sortOptionValue() const { return int(m_sortOption); }
    void setSortOptionValue(int sort);
    int selectedYearValue() const { return m_selectedYear.value_or(0); }
    void setSelectedYearValue(int year);
    QString errorMessageText() const { return m_paging.errorMessageText(); }
    const Video *videoAt(int row) const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QUrl m_siteBaseURL;
    EpisodeListModel *m_episodes;

    QString m_searchText;
    EpisodeSort m_sortOption = EpisodeSort::recent;
    std::optional<int> m_selectedYear;

    PagedListState m_paging{this, [this] { Q_EMIT stateChanged(); }};
    int m_totalCount = 0;
    CancelToken m_debounceToken;
    TaskKeeper m_tasks{this};
};
