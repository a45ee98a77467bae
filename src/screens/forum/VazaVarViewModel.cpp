/*
 * Drives the forum's topic list: filters become a query, replies fill the list model page by page,
 * and the sheets for claiming a handle and creating a topic report back here. A changed filter
 * empties the list and starts again at page one with a new generation from the paging object,
 * which each load carries along. Typed search text becomes a filter only after a pause. The load
 * begun by an appearance belongs to the view, while filter and paging loads are started as tasks
 * of the model. The member's handle is fetched after that first page and decides which sheet the
 * create button opens.
 */
#include "VazaVarViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "Clock.h"
#include "CreateTopicViewModel.h"
#include "HandleClaimViewModel.h"
#include "ScreensLogging.h"
#include "TopicsResponse.h"
#include "UserProfileResponse.h"

#include <QQmlEngine>

using namespace std::chrono_literals;

namespace {
// Each change of the text restarts this wait, so typing with gaps shorter than 350 ms ends in a
// single reload.
constexpr auto kSearchDebounce = 350ms;
}

// The parameter is moved into m_siteBaseURL, so the list model is given the member, which must be
// declared before m_topics to be filled by then.
VazaVarViewModel::VazaVarViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, AuthStore *authStore,
                                   QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_siteBaseURL(std::move(siteBaseURL)),
      m_authStore(authStore), m_topics(new TopicListModel(clock, m_siteBaseURL, this))
{
    if (authStore)
        connect(authStore, &AuthStore::userChanged, this, &VazaVarViewModel::signedInChanged);
}

VazaVarViewModel::~VazaVarViewModel()
{
    m_searchToken.cancel();
}

bool VazaVarViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

void VazaVarViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Sent at once because the shown text has changed, although the query still uses the old
    // search until the pause is over.
    Q_EMIT filtersChanged();
    // The running wait is cancelled before its token is replaced; afterwards nothing here could
    // reach it.
    m_searchToken.cancel();
    m_searchToken = CancelToken::create();
    m_tasks.start(debounceSearch(m_searchToken));
}

QCoro::Task<void> VazaVarViewModel::debounceSearch(CancelToken token)
{
    const QPointer<VazaVarViewModel> self(this);
    Clock *clock = m_clock;
    try {
        co_await clock->sleep(kSearchDebounce, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // Self comes first, since the other tests read members. Typing "abc", then "abcd", then "abc"
    // again within the pause matches the last search and reloads nothing.
    if (!self || token.isCancelled() || m_searchText == m_debouncedSearch)
        co_return;
    m_debouncedSearch = m_searchText;
    handleFilterChange();
}

void VazaVarViewModel::setSelectedSort(TopicSort sort)
{
    if (sort == m_selectedSort)
        return;
    m_selectedSort = sort;
    handleFilterChange();
}

void VazaVarViewModel::setSelectedCategory(TopicCategory category)
{
    if (category == m_selectedCategory)
        return;
    m_selectedCategory = category;
    handleFilterChange();
}

void VazaVarViewModel::setHideBots(bool hide)
{
    if (hide == m_hideBots)
        return;
    m_hideBots = hide;
    handleFilterChange();
}

void VazaVarViewModel::setShowSavedOnly(bool savedOnly)
{
    if (savedOnly == m_showSavedOnly)
        return;
    m_showSavedOnly = savedOnly;
    handleFilterChange();
}

void VazaVarViewModel::setSelectedSortValue(int sort)
{
    // The view hands in a plain number. With five sorts 0 to 4 are accepted, and anything else
    // leaves the sort as it is.
    if (sort >= 0 && sort < allTopicSorts().size())
        setSelectedSort(TopicSort(sort));
}

void VazaVarViewModel::setSelectedCategoryValue(int category)
{
    if (category >= 0 && category < allTopicCategories().size())
        setSelectedCategory(TopicCategory(category));
}

// The common end of the filter changes. Callers return early on an unchanged value, because coming
// here empties the list even when the query would be the same.
void VazaVarViewModel::handleFilterChange()
{
    Q_EMIT filtersChanged();
    reloadTopics();
}

VazaVarViewModel::DisplayState VazaVarViewModel::displayState() const
{
    // Topics already listed win over both loading and failure. With an empty list, loading hides
    // an older error, and an empty list with neither is shown as List, not as a failure.
    const bool empty = topicList().isEmpty();
    if (isLoading() && empty)
        return Loading;
    if (errorMessage() && empty)
        return Failed;
    return List;
}

void VazaVarViewModel::setShowCreateTopic(bool show)
{
    if (show == m_showCreateTopic)
        return;
    m_showCreateTopic = show;
    Q_EMIT sheetsChanged();
}

void VazaVarViewModel::setShowHandleClaim(bool show)
{
    if (show == m_showHandleClaim)
        return;
    m_showHandleClaim = show;
    Q_EMIT sheetsChanged();
}

QueryItems VazaVarViewModel::topicsQuery(int page) const
{
    QueryItems query{{"page", QString::number(page)},
                     {"limit", QString::number(kPageSize)},
                     {"sort", topicSortRawValue(m_selectedSort)}};
    if (m_selectedCategory != TopicCategory::all)
        query.insert("category", topicCategoryRawValue(m_selectedCategory));
    // The settled text is used, not the one being typed, so a further page fetched in mid-typing
    // still belongs to the search the list shows.
    if (!m_debouncedSearch.isEmpty())
        query.insert("search", m_debouncedSearch);
    if (m_hideBots)
        query.insert("hide_bots", "1");
    if (m_showSavedOnly)
        query.insert("saved", "1");
    return query;
}

QString VazaVarViewModel::topicLink(qint64 topicId) const
{
    // The base must not end in "/", because the path brings its own: topic 42 gives the base
    // followed by "/vazavar/42".
    return m_siteBaseURL.toString() + QStringLiteral("/vazavar/") + QString::number(topicId);
}

void VazaVarViewModel::appear()
{
    // Unlike reloadTopics(), this does not empty the list first, so topics already shown stay
    // while page one is fetched again.
    m_tasks.startForView(appearanceTask(m_tasks.appear(m_paging.generation(Load::firstPage))));
}

QCoro::Task<void> VazaVarViewModel::appearanceTask(quint64 generation)
{
    const QPointer<VazaVarViewModel> self(this);
    co_await loadTopics(generation);
    // The handle is asked for only once the first page has finished, and not at all if the page
    // has been left or the model destroyed meanwhile.
    if (self && !m_tasks.isRetired())
        co_await loadUserHandle();
}

void VazaVarViewModel::retire()
{
    // The appearance load belongs to the view and ends with it, handing nothing on.
    m_tasks.retire(m_paging.generation(Load::firstPage));
}

void VazaVarViewModel::reloadTopics()
{
    const quint64 generation = m_paging.startOver();
    // Emptied before the load starts, so rows of the old filter do not stand under the new one and
    // displayState() can answer Loading.
    m_topics->setTopics({});
    Q_EMIT stateChanged();
    m_tasks.start(loadTopics(generation));
}

void VazaVarViewModel::loadMore()
{
    // A view may ask repeatedly as it nears the end of the list; this keeps it to one further page
    // at a time and stops after the last.
    if (isLoadingMore() || !hasMorePages())
        return;
    m_tasks.start(loadMoreTopics(m_paging.start(Load::nextPage)));
}

// This is a plain function returning a task, not a coroutine, so a missing client throws at the
// call itself and not when the task is awaited.
QCoro::Task<TopicsResponse> VazaVarViewModel::requestPage(int page)
{
    if (!m_client)
        throw CancelledError();
    return m_client->get<TopicsResponse>(QStringLiteral("vazavar/topics.php"), topicsQuery(page),
                                         m_showSavedOnly);
}

QCoro::Task<void> VazaVarViewModel::loadTopics(quint64 generation)
{
    return m_paging.run(
        Load::firstPage, generation, [this] { return requestPage(1); },
        [this](const TopicsResponse &response) {
            m_topics->setTopics(response.topics);
            // Page and page count come from the reply, not from what was asked for;
            // loadMoreTopics() takes its next number from them.
            m_paging.setPages(response.page, response.pages);
        });
}

QCoro::Task<void> VazaVarViewModel::loadMoreTopics(quint64 generation)
{
    // A failure's message shows only if the list is later empty while it is still set.
    const int requested = currentPage() + 1;
    // The number is captured rather than worked out again in the lambda: with page 2 current at
    // the call, the request is for page 3.
    return m_paging.run(
        Load::nextPage, generation, [this, requested] { return requestPage(requested); },
        [this](const TopicsResponse &response) {
            m_topics->append(response.topics);
            m_paging.setPages(response.page, response.pages);
        });
}

QCoro::Task<void> VazaVarViewModel::loadUserHandle()
{
    // The user is dereferenced for the query below, so being signed in is not enough; a user
    // record must be there too.
    if (!m_client || !isSignedIn() || !m_authStore->user())
        co_return;
    const QPointer<VazaVarViewModel> self(this);
    const QueryItems query{{QStringLiteral("uid"), m_authStore->user()->uid}};
    try {
        const UserProfileResponse response = co_await m_client->get<UserProfileResponse>(
            QStringLiteral("vazavar/user-profile.php"), query, false);
        if (!self || m_tasks.isRetired())
            co_return;
        m_userHandle = response.profile.handle;
        Q_EMIT userHandleChanged();
    } catch (...) {
        // Without a known handle "Create Topic" leads to the claim.
        qCDebug(lcScreens, "Vaza Var: the member's handle not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

void VazaVarViewModel::selectTopic(int row)
{
    // A row number can be out of date or -1 for no row; both are ignored and the selection stays.
    if (row >= 0 && row < topicList().size())
        selectTopicId(double(topicList().at(row).id));
}

void VazaVarViewModel::selectTopicId(double id)
{
    // QML numbers are doubles, which hold whole numbers exactly up to 2^53, so ids within that
    // range survive the trip.
    const qint64 topicId = qint64(id);
    if (m_selectedTopicId == topicId)
        return;
    m_selectedTopicId = topicId;
    m_topics->setSelectedTopicId(topicId);
    Q_EMIT selectionChanged();
}

QString VazaVarViewModel::topicLinkAt(int row) const
{
    return row >= 0 && row < topicList().size() ? topicLink(topicList().at(row).id) : QString();
}

QString VazaVarViewModel::sortLabel(int sort) const
{
    return sort >= 0 && sort < allTopicSorts().size() ? topicSortLabel(TopicSort(sort)) : QString();
}

QString VazaVarViewModel::categoryLabel(int category) const
{
    return category >= 0 && category < allTopicCategories().size()
               ? topicCategoryLabel(TopicCategory(category))
               : QString();
}

void VazaVarViewModel::createTopicTapped()
{
    // A handle that is still loading counts as none, so an early tap opens the claim sheet even
    // for a member who has one.
    if (m_userHandle)
        setShowCreateTopic(true);
    else
        setShowHandleClaim(true);
}

void VazaVarViewModel::handleClaimed(const QString &handle)
{
    // Kept from the signal without asking the site again, so the composer can open right away and
    // the next tap goes straight to it.
    m_userHandle = handle;
    Q_EMIT userHandleChanged();
    setShowCreateTopic(true);
}

void VazaVarViewModel::topicCreated(const VazaVarTopic &topic)
{
    // Goes on top whatever sort or filters are set, and keeps that place only until a load of page
    // one replaces the list.
    m_topics->prepend(topic);
    Q_EMIT stateChanged();
}

HandleClaimViewModel *VazaVarViewModel::makeHandleClaimModel()
{
    // Each call makes a new model. This object is its parent and the QML engine is told not to
    // collect it, so it lives until it is deleted or this object goes.
    auto *model = new HandleClaimViewModel(m_client, m_clock, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(model, &HandleClaimViewModel::claimed, this, &VazaVarViewModel::handleClaimed);
    return model;
}

CreateTopicViewModel *VazaVarViewModel::makeCreateTopicModel()
{
    auto *model = new CreateTopicViewModel(m_client, m_clock, m_siteBaseURL, std::nullopt, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // This connection puts a new topic in the list; without it the topic would appear only after a
    // reload.
    connect(model, &CreateTopicViewModel::created, this, &VazaVarViewModel::topicCreated);
    return model;
}
