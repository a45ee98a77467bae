#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "PagedListState.h"
#include "TaskKeeper.h"
#include "TopicListModel.h"
#include "TopicSort.h"
#include "VazaVarTopic.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;
class CreateTopicViewModel;
class HandleClaimViewModel;
struct TopicsResponse;

// The Vaza Var tab: the forum's topic list with its filters, page-by-page loading of
// "vazavar/topics.php", its own topic selection and the way into a new topic (the handle claim
// first while the member has no handle). Only the most recently started load of a kind applies
// its reply: the site client shares identical requests in flight, so a cancelled one may still
// answer.
class VazaVarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each topic list")
    Q_PROPERTY(TopicListModel *topics READ topics CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(int selectedSort READ selectedSortValue WRITE setSelectedSortValue NOTIFY filtersChanged)
    Q_PROPERTY(
        int selectedCategory READ selectedCategoryValue WRITE setSelectedCategoryValue NOTIFY filtersChanged)
    Q_PROPERTY(bool hideBots READ hideBots WRITE setHideBots NOTIFY filtersChanged)
    Q_PROPERTY(bool showSavedOnly READ showSavedOnly WRITE setShowSavedOnly NOTIFY filtersChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY stateChanged)
    Q_PROPERTY(bool hasMorePages READ hasMorePages NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
    Q_PROPERTY(double selectedTopicId READ selectedTopicIdValue NOTIFY selectionChanged) // 0: none
    Q_PROPERTY(QString userHandle READ userHandleText NOTIFY userHandleChanged)
    Q_PROPERTY(bool showCreateTopic READ showCreateTopic WRITE setShowCreateTopic NOTIFY sheetsChanged)
    Q_PROPERTY(bool showHandleClaim READ showHandleClaim WRITE setShowHandleClaim NOTIFY sheetsChanged)
public:
    enum DisplayState { Loading, Failed, List };
    Q_ENUM(DisplayState)
    static constexpr int kPageSize = 20;

    VazaVarViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, AuthStore *authStore,
                     QObject *parent = nullptr);
    ~VazaVarViewModel() override;

    TopicListModel *topics() const { return m_topics; }
    const QList<VazaVarTopic> &topicList() const { return m_topics->topics(); }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text); // debounced
    QString debouncedSearch() const { return m_debouncedSearch; }
    TopicSort selectedSort() const { return m_selectedSort; }
    void setSelectedSort(TopicSort sort);
    TopicCategory selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(TopicCategory category);
    bool hideBots() const { return m_hideBots; }
    void setHideBots(bool hide);
    bool showSavedOnly() const { return m_showSavedOnly; }
    void setShowSavedOnly(bool savedOnly);
    bool isSignedIn() const;

    bool isLoading() const { return m_paging.isLoading(); }
    bool isLoadingMore() const { return m_paging.isLoadingMore(); }
    std::optional<QString> errorMessage() const { return m_paging.errorMessage(); }
    int currentPage() const { return m_paging.currentPage(); }
    int totalPages() const { return m_paging.totalPages(); }
    bool hasMorePages() const { return m_paging.hasMorePages(); }
    DisplayState displayState() const;
    std::optional<qint64> selectedTopicId() const { return m_selectedTopicId; }
    std::optional<QString> userHandle() const { return m_userHandle; }
    bool showCreateTopic() const { return m_showCreateTopic; }
    void setShowCreateTopic(bool show);
    bool showHandleClaim() const { return m_showHandleClaim; }
    void setShowHandleClaim(bool show);

    // The query of a load of `page` with the filters as they are now.
    QueryItems topicsQuery(int page) const;
    // The site base URL, "/vazavar/" and the topic id.
    QString topicLink(qint64 topicId) const;

    // The view was shown: page 1, then (whatever its outcome) the member's own handle.
    Q_INVOKABLE void appear();
    // The view is gone: the appearance load applies nothing more; started loads and waits run
    // to their end, then the model deletes itself.
    void retire();
    // "Retry": page 1 again, the list emptied meanwhile.
    Q_INVOKABLE void retry() { reloadTopics(); }
    // The page sentinel came into view.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void selectTopic(int row);
    Q_INVOKABLE void selectTopicId(double id);
    Q_INVOKABLE QString topicLinkAt(int row) const;
    Q_INVOKABLE QString sortLabel(int sort) const;
    Q_INVOKABLE QString categoryLabel(int category) const;
    Q_INVOKABLE void createTopicTapped();
    Q_INVOKABLE void handleClaimed(const QString &handle);
    void topicCreated(const VazaVarTopic &topic);
    // The models of the two sheets, each reporting here; a sheet retires its model when it closes.
    Q_INVOKABLE HandleClaimViewModel *makeHandleClaimModel();
    Q_INVOKABLE CreateTopicViewModel *makeCreateTopicModel();

Q_SIGNALS:
    void filtersChanged();
    void stateChanged();
    void selectionChanged();
    void signedInChanged();
    void userHandleChanged();
    void sheetsChanged();

private:
    using Load = PagedListState::Load;

    void handleFilterChange();
    void reloadTopics();
    QCoro::Task<void> appearanceTask(quint64 generation);
    QCoro::Task<void> loadTopics(quint64 generation);
    QCoro::Task<void> loadMoreTopics(quint64 generation);
    QCoro::Task<void> loadUserHandle();
    QCoro::Task<void> debounceSearch(CancelToken token);
    QCoro::Task<TopicsResponse> requestPage(int page);

    int selectedSortValue() const { return int(m_selectedSort); }
    void setSelectedSortValue(int sort);
    int selectedCategoryValue() const { return int(m_selectedCategory); }
    void setSelectedCategoryValue(int category);
    QString errorMessageText() const { return m_paging.errorMessageText(); }
    double selectedTopicIdValue() const { return double(m_selectedTopicId.value_or(0)); }
    QString userHandleText() const { return m_userHandle.value_or(QString()); }

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QUrl m_siteBaseURL;
    QPointer<AuthStore> m_authStore;
    TopicListModel *m_topics;

    QString m_searchText;
    QString m_debouncedSearch;
    TopicSort m_selectedSort = TopicSort::recent;
    TopicCategory m_selectedCategory = TopicCategory::all;
    bool m_hideBots = false;
    bool m_showSavedOnly = false;

    PagedListState m_paging{this, [this] { Q_EMIT stateChanged(); }};
    std::optional<qint64> m_selectedTopicId;
    std::optional<QString> m_userHandle;
    bool m_showCreateTopic = false;
    bool m_showHandleClaim = false;

    CancelToken m_searchToken;
    TaskKeeper m_tasks{this};
};
