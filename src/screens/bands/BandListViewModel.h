#pragma once

#include "APIClient.h"
#include "BandListModel.h"
#include "BandSort.h"
#include "CancelToken.h"
#include "PagedListState.h"
#include "PaginatedResponse.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class Clock;

// The Bands tab: search, sort, genre and era, and the grid filled page by page from
// "bands.php". Every first-page load takes a generation; one started later (a reset,
// "Retry") supersedes the earlier ones, which then apply nothing, not even their flag.
class BandListViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each band directory")
    Q_PROPERTY(BandListModel *bands READ bandList CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(int sortOption READ sortOptionValue WRITE setSortOptionValue NOTIFY filtersChanged)
    // Empty: all genres, all decades.
    Q_PROPERTY(QString selectedGenre READ selectedGenreText WRITE setSelectedGenreText NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedEra READ selectedEraText WRITE setSelectedEraText NOTIFY filtersChanged)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY filtersChanged)
    Q_PROPERTY(QStringList genres READ genres CONSTANT)
    Q_PROPERTY(QStringList decades READ decades CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY stateChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY stateChanged)
    Q_PROPERTY(QString totalCountText READ totalCountText NOTIFY stateChanged) // "N bands"
    Q_PROPERTY(bool hasMorePages READ hasMorePages NOTIFY stateChanged)
    Q_PROPERTY(bool showsSummary READ showsSummary NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
public:
    enum DisplayState { Loading, Failed, Empty, Grid };
    Q_ENUM(DisplayState)
    static constexpr int kPageSize = 24;

    BandListViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, QObject *parent = nullptr);
    ~BandListViewModel() override;

    BandListModel *bandList() const { return m_bands; }
    const QList<Band> &bands() const { return m_bands->bands(); }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text); // debounced reset
    BandSort sortOption() const { return m_sortOption; }
    void setSortOption(BandSort sort); // resets at once
    std::optional<QString> selectedGenre() const { return m_selectedGenre; }
    void setSelectedGenre(const std::optional<QString> &genre);
    std::optional<QString> selectedEra() const { return m_selectedEra; }
    void setSelectedEra(const std::optional<QString> &era);
    bool hasActiveFilters() const;
    static QStringList genres();
    static QStringList decades();

    bool isLoading() const { return m_paging.isLoading(); }
    bool isLoadingMore() const { return m_paging.isLoadingMore(); }
    std::optional<QString> errorMessage() const { return m_paging.errorMessage(); }
    int currentPage() const { return m_paging.currentPage(); }
    int totalPages() const { return m_paging.totalPages(); }
    qint64 totalCount() const { return m_totalCount; }
    QString totalCountText() const { return QString::number(m_totalCount) + QStringLiteral(" bands"); }
    bool hasMorePages() const { return m_paging.hasMorePages(); }
    bool showsSummary() const { return hasActiveFilters() && m_totalCount >= 1; }
    DisplayState displayState() const;

    QueryItems buildQuery(int page) const;
    // The site base URL, "/bands/" and the slug, joined as text.
    QString bandLink(const Band &band) const;

    // The view was shown: page 1 with the current filters, the list kept meanwhile.
    Q_INVOKABLE void appear();
    // The view has gone: its appearance load stops; the member's loads run to their end.
    void retire();
    // "Retry": page 1 again, the list kept meanwhile.
    Q_INVOKABLE void retry();
    // The sentinel after the last tile came into view.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void clearFilters();

    Q_INVOKABLE void selectBand(int row);
    Q_INVOKABLE QString bandLinkAt(int row) const;
    Q_INVOKABLE QString sortLabel(int sort) const;

Q_SIGNALS:
    void filtersChanged();
    void stateChanged();
    void bandSelected(const QString &slug);

private:
    using Page = PaginatedResponse<Band>;
    using Load = PagedListState::Load;

    void resetAndFetch(bool debounced);
    void cancelFetchTask();
    void clearAndFetch();
    void startFetchTask(Load load);
    QCoro::Task<void> debounceThenFetch(CancelToken token);
    QCoro::Task<Page> requestPage(int page);
    QCoro::Task<void> loadBands(quint64 generation);
    QCoro::Task<void> loadNextBandPage(quint64 generation);

    int sortOptionValue() const { return int(m_sortOption); }
    void setSortOptionValue(int sort);
    QString selectedGenreText() const { return m_selectedGenre.value_or(QString()); }
    void setSelectedGenreText(const QString &genre);
    QString selectedEraText() const { return m_selectedEra.value_or(QString()); }
    void setSelectedEraText(const QString &era);
    QString errorMessageText() const { return m_paging.errorMessageText(); }
    const Band *bandAt(int row) const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QUrl m_siteBaseURL;
    BandListModel *m_bands;

    QString m_searchText;
    BandSort m_sortOption = BandSort::name;
    std::optional<QString> m_selectedGenre;
    std::optional<QString> m_selectedEra;

    PagedListState m_paging{this, [this] { Q_EMIT stateChanged(); }};
    qint64 m_totalCount = 0; // the site's figure, every digit of it

    // What `fetchTask` holds: the kind and generation of the load it runs, if any.
    std::optional<Load> m_fetchLoad;
    quint64 m_fetchGeneration = 0;
    CancelToken m_debounceToken;
    TaskKeeper m_tasks{this};
};
