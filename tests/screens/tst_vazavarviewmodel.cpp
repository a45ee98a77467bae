/*
 * Tests the topic list's view model: the queries it sends, paging, the pause before a search,
 * overtaken loads, the handle claim and the selection. init() installs a handler that serves a
 * generated forum of m_total topics page by page, so a test resizes the forum through that member
 * and uses queueReply() for a single odd answer. The search pause runs on the fixture's clock, so
 * a changed search text loads nothing until a test advances it. Topic ids count from 1 and rows
 * from 0, which is why row 2 is topic 3 throughout.
 */
#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "FakeSite.h"
#include "Quiet.h"
#include "SampleSite.h"
#include "SessionFixture.h"
#include "VazaVarViewModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

// QueryItems is used as a test data column, which needs a registered metatype. The macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(QueryItems)

namespace {

const QString kTopics = QStringLiteral("/api/vazavar/topics.php");
const QString kProfile = QStringLiteral("/api/vazavar/user-profile.php");

// The prefix marks which reply a topic came from, so a test can tell an old page from a new one
// with the same ids.
QJsonObject topic(int id, const QString &prefix = QString())
{
    return {{"id", id},
            {"uid", QString("u%1").arg(id)},
            {"title", QString("%1Topic %2").arg(prefix).arg(id)},
            {"created_at", "2026-05-31T12:00:00Z"}};
}

// One page of a forum of `total` topics, by the request's "page".
QByteArray pageBody(int page, int total, const QString &prefix = QString())
{
    // Rounds up to pages of 20: 45 topics give (45 + 19) / 20 = 3 pages, the last with 5. An empty
    // forum still reports one page.
    const int pages = std::max(1, (total + 19) / 20);
    QJsonArray topics;
    // Page 3 of 45 runs from index 40 to 44. A page past the end has no topics, since the start is
    // then not below the total.
    for (int i = (page - 1) * 20; i < std::min(total, page * 20); ++i)
        topics.append(topic(i + 1, prefix));
    return QJsonDocument(QJsonObject{{"topics", topics}, {"page", page}, {"pages", pages}, {"total", total}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestVazaVarViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void topicsQuery_data();
    void topicsQuery();
    void pagesAppendUntilTheLast();
    void failedNextPageKeepsTheRows();
    void undecodableFirstPageShowsRetry();
    void searchWaitsForAPause();
    void onlyTheLatestLoadApplies();
    void choosingTheSelectedChipLoadsNothing();
    void handleLookupAndCreateTopic();
    void signedOutLooksUpNoHandle();
    void selectionAndLinks();
    void sampleSiteFilters_data();
    void sampleSiteFilters();

private:
    std::unique_ptr<VazaVarViewModel> makeModel();
    void signIn();
    QList<RecordedRequest> topicRequests() const { return m_f->site.requests("GET", kTopics); }

    std::unique_ptr<SessionFixture> m_f;
    // Read by the handler at each request, so a new value counts from the next load on.
    int m_total = 45;
};

void TestVazaVarViewModel::init()
{
    // Qt Test runs the test functions on one object, and pagesAppendUntilTheLast() leaves this at
    // 0.
    m_total = 45;
    m_f = std::make_unique<SessionFixture>(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    QVERIFY(m_f->started);
    m_f->site.setHandler("GET", kTopics, [this](const RecordedRequest &r) {
        return FakeReply::json(pageBody(r.query.value("page").toInt(), m_total));
    });
    m_f->site.setReply("GET", kProfile,
                       FakeReply::json(R"({"profile":{"uid":"x","follower_count":0,"following_count":0,
                         "badges":[]}})"));
}

void TestVazaVarViewModel::cleanup()
{
    m_f.reset();
}

std::unique_ptr<VazaVarViewModel> TestVazaVarViewModel::makeModel()
{
    auto model = std::make_unique<VazaVarViewModel>(m_f->client.get(), &m_f->clock,
                                                    QUrl("https://velmora.example"), m_f->store.get());
    // Checks the signals and indexes of the row model as it changes and reports a breach as a test
    // failure. The view model is its parent, so it is deleted with it.
    new QAbstractItemModelTester(model->topics(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    return model;
}

void TestVazaVarViewModel::signIn()
{
    const std::exception_ptr error = m_f->session.signIn(*m_f->store, QStringLiteral("google"));
    // On failure this leaves only signIn(); a test that cannot go on without a session has to ask
    // QTest::currentTestFailed().
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(m_f->store->isSignedIn());
}

void TestVazaVarViewModel::topicsQuery_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("hideBots");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QueryItems>("expected");

    const QueryItems base{{"page", "1"}, {"limit", "20"}, {"sort", "recent"}};
    QTest::newRow("defaults") << 0 << 0 << "" << false << false << base;
    QueryItems episodes = base;
    // Inserting an existing key replaces its value, so "sort" changes from "recent" to "new" here
    // while "page" and "limit" stay.
    episodes.insert("category", "episodes");
    episodes.insert("sort", "new");
    QTest::newRow("episodes, new") << int(TopicCategory::episodes) << int(TopicSort::new_) << "" << false
                                   << false << episodes;
    QueryItems search = base;
    // The blanks, the tab and the "&" must reach the site unchanged, so this row also covers the
    // encoding of the query.
    search.insert("search", "  iron & maiden\t");
    search.insert("hide_bots", "1");
    QTest::newRow("search untrimmed, no bots") << 0 << 0 << "  iron & maiden\t" << true << false << search;
    QueryItems saved = base;
    saved.insert("category", "updates");
    saved.insert("saved", "1");
    QTest::newRow("saved only") << int(TopicCategory::updates) << 0 << "" << false << true << saved;
}

void TestVazaVarViewModel::topicsQuery()
{
    QFETCH(int, category);
    QFETCH(int, sort);
    QFETCH(QString, search);
    QFETCH(bool, hideBots);
    QFETCH(bool, saved);
    QFETCH(QueryItems, expected);
    // Signed in for every row, so a missing token further down is the model's choice and not the
    // lack of a session.
    signIn();
    if (QTest::currentTestFailed())
        return;
    auto model = makeModel();
    model->setSelectedCategory(TopicCategory(category));
    model->setSelectedSort(TopicSort(sort));
    model->setHideBots(hideBots);
    model->setShowSavedOnly(saved);
    model->setSearchText(search);
    // The search text enters the query only when its pause of 350 ms is over.
    m_f->clock.advance(350);
    QCOMPARE(model->topicsQuery(1), expected);

    // The same on the wire, first and next page alike; the token only for saved topics.
    QTRY_VERIFY(!model->isLoading());
    // The setters may have started loads with half the filters set, and the defaults row has
    // started none. A retry gives one first page with the final filters in either case.
    model->retry();
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->hasMorePages());
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    // The last two requests are the first page and the one after it, however many the setters
    // caused before.
    const RecordedRequest first = topicRequests().at(topicRequests().size() - 2);
    const RecordedRequest next = topicRequests().last();
    QCOMPARE(first.query, expected);
    expected.insert("page", "2");
    QCOMPARE(next.query, expected);
    QCOMPARE(first.hasHeader("Authorization"), saved);
    QCOMPARE(next.hasHeader("Authorization"), saved);
}

void TestVazaVarViewModel::pagesAppendUntilTheLast()
{
    auto model = makeModel();
    // Before the first appear() nothing is loading and nothing has failed, so the state is List
    // with no rows.
    QCOMPARE(model->displayState(), VazaVarViewModel::List);
    model->appear();
    QCOMPARE(model->displayState(), VazaVarViewModel::Loading);
    QTRY_COMPARE(model->topics()->rowCount(), 20);
    QVERIFY(model->hasMorePages());
    model->loadMore();
    model->loadMore(); // one at a time
    // The second call was ignored while the first was under way; otherwise the list would go on to
    // 45 by itself.
    QTRY_COMPARE(model->topics()->rowCount(), 40);
    model->loadMore();
    QTRY_COMPARE(model->topics()->rowCount(), 45);
    QVERIFY(!model->hasMorePages());
    model->loadMore();
    Quiet::watch();
    // Three requests brought 20, 20 and 5 rows; the call after the last page sent none.
    QCOMPARE(topicRequests().size(), 3);

    // An empty forum: the header with "No topics found", no sentinel.
    m_total = 0;
    model->retry();
    // A retry empties the list at once, before the reply, so Loading is shown instead of old rows.
    QCOMPARE(model->topics()->rowCount(), 0);
    QCOMPARE(model->displayState(), VazaVarViewModel::Loading);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), VazaVarViewModel::List);
    QVERIFY(!model->hasMorePages());
}

void TestVazaVarViewModel::failedNextPageKeepsTheRows()
{
    auto model = makeModel();
    model->appear();
    QTRY_COMPARE(model->topics()->rowCount(), 20);
    // Only the next request fails; after it the handler from init() answers again.
    m_f->site.queueReply("GET", kTopics, FakeReply::json("{}", 500));
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->topics()->rowCount(), 20);
    QVERIFY(model->errorMessage().has_value());
    // With rows on screen a failure sets the message but leaves the list visible. Failed is for a
    // first page that brought nothing.
    QCOMPARE(model->displayState(), VazaVarViewModel::List);
    QVERIFY(model->hasMorePages());
    // The sentinel asks again when it next appears.
    model->loadMore();
    // The page that failed is asked for again. Had the model moved on to page 3, there would be 20
    // + 5 = 25 rows.
    QTRY_COMPARE(model->topics()->rowCount(), 40);
}

void TestVazaVarViewModel::undecodableFirstPageShowsRetry()
{
    auto model = makeModel();
    // This page lacks "total", so it arrives with a good status and then fails to decode.
    m_f->site.queueReply("GET", kTopics, FakeReply::json(R"({"topics":[],"page":1,"pages":1})"));
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), VazaVarViewModel::Failed);
    QVERIFY(!model->errorMessage()->isEmpty());
    model->retry(); // "Retry"
    QVERIFY(!model->errorMessage());
    QTRY_COMPARE(model->topics()->rowCount(), 20);
    QCOMPARE(model->displayState(), VazaVarViewModel::List);
}

void TestVazaVarViewModel::searchWaitsForAPause()
{
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    const qsizetype before = topicRequests().size();

    // Typing within the pause sends nothing; the pause then sends the text as typed.
    model->setSearchText("r");
    m_f->clock.advance(300);
    model->setSearchText(" riff ");
    // The second text starts the pause anew: 649 ms after the first key nothing has been sent, and
    // the next millisecond completes 350 since the last change.
    m_f->clock.advance(349);
    Quiet::watch();
    QCOMPARE(topicRequests().size(), before);
    m_f->clock.advance(1);
    QTRY_COMPARE(topicRequests().size(), before + 1);
    QCOMPARE(topicRequests().last().query.value("search"), " riff ");
    QTRY_VERIFY(!model->isLoading());

    // Away and back to the text in use within the pause: nothing loads.
    model->setSearchText(" riffs ");
    m_f->clock.advance(100);
    model->setSearchText(" riff ");
    // When the pause ends the text is compared with the one last loaded. They are equal, so no
    // request is made.
    m_f->clock.advance(1000);
    Quiet::watch();
    QCOMPARE(topicRequests().size(), before + 1);

    // Emptying the field drops "search" and reloads.
    model->setSearchText("");
    m_f->clock.advance(350);
    QTRY_COMPARE(topicRequests().size(), before + 2);
    QVERIFY(!topicRequests().last().query.contains("search"));
}

void TestVazaVarViewModel::onlyTheLatestLoadApplies()
{
    auto model = makeModel();
    m_f->site.queueReply("GET", kTopics, FakeReply::json(pageBody(1, 45, "old ")).held());
    model->appear();
    // The first request has to have taken its reply before the second is queued, or the "old" and
    // "new" pages could go to the wrong loads.
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.queueReply("GET", kTopics, FakeReply::json(pageBody(1, 45, "new ")).held());
    model->setSelectedSort(TopicSort::hot);
    QTRY_COMPARE(m_f->site.heldCount(), 2);

    // Both arrive; only the newer one counts and the loading state holds until it does.
    QList<VazaVarViewModel::DisplayState> states;
    // Connected after both loads have started, so the recorded states are only those that the two
    // replies cause.
    connect(model.get(), &VazaVarViewModel::stateChanged, this,
            [&] { states.append(model->displayState()); });
    QSignalSpy resets(model->topics(), &QAbstractItemModel::modelReset);
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->isLoading());
    Quiet::watch();
    QVERIFY(model->topicList().first().title.startsWith("new "));
    // One reset for two replies: the overtaken one never touched the rows.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(states.count(VazaVarViewModel::List), 1);

    // A next page overtaken by a reload never lands on the new list.
    m_f->site.queueReply("GET", kTopics, FakeReply::json(pageBody(2, 45, "stale ")).held());
    model->loadMore();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    model->setHideBots(true);
    // The reload gives up the next page at once, without waiting for its reply.
    QVERIFY(!model->isLoadingMore());
    QTRY_VERIFY(!model->isLoading());
    // The stale page is let go only after the reload has finished, the moment at which it could do
    // harm. Appended, it would make 40 rows.
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.heldCount(), 0);
    Quiet::watch();
    QCOMPARE(model->topicList().size(), 20);
    for (const VazaVarTopic &t : model->topicList())
        QVERIFY(!t.title.startsWith("stale "));
}

void TestVazaVarViewModel::choosingTheSelectedChipLoadsNothing()
{
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QSignalSpy filters(model.get(), &VazaVarViewModel::filtersChanged);
    // These values are the defaults, so each setter must return without a signal or a load.
    model->setSelectedCategory(TopicCategory::all);
    model->setSelectedSort(TopicSort::recent);
    model->setHideBots(false);
    model->setShowSavedOnly(false);
    Quiet::watch();
    // The one request is the load from appear().
    QCOMPARE(topicRequests().size(), 1);
    QCOMPARE(filters.size(), 0);
    model->setSelectedCategory(TopicCategory::episodes);
    QTRY_COMPARE(topicRequests().size(), 2);
}

void TestVazaVarViewModel::handleLookupAndCreateTopic()
{
    signIn();
    m_f->site.setReply("GET", kProfile,
                       FakeReply::json(R"({"profile":{"uid":"x","handle":"riffwarden","follower_count":0,
                         "following_count":0,"badges":[]}})"));
    auto model = makeModel();
    model->appear();
    QTRY_COMPARE(model->userHandle(), "riffwarden");
    const auto lookups = m_f->site.requests("GET", kProfile);
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.first().query, (QueryItems{{"uid", m_f->store->user()->uid}}));
    QVERIFY(!lookups.first().hasHeader("Authorization"));
    // Looked up after the first page.
    QStringList order;
    // The fixture may see requests of other kinds, such as those of the sign-in, so only the
    // forum's paths are compared.
    for (const RecordedRequest &r : m_f->site.requests())
        if (r.path.startsWith("/api/vazavar/"))
            order.append(r.path);
    QCOMPARE(order, (QStringList{kTopics, kProfile}));
    model->createTopicTapped();
    QVERIFY(model->showCreateTopic());
    QVERIFY(!model->showHandleClaim());

    // A member without a handle claims one first; the composer follows the claim.
    m_f->site.setReply("GET", kProfile,
                       FakeReply::json(R"({"profile":{"uid":"x","follower_count":0,"following_count":0,
                         "badges":[]}})"));
    auto fresh = makeModel();
    fresh->appear();
    // Both models talk to the same site: the first lookup was the other model's, the second is
    // this one's.
    QTRY_COMPARE(m_f->site.requests("GET", kProfile).size(), 2);
    QTRY_VERIFY(!fresh->isLoading());
    // Takes a row, not an id: row 3 holds topic 4.
    fresh->selectTopic(3);
    fresh->createTopicTapped();
    QVERIFY(fresh->showHandleClaim());
    QVERIFY(!fresh->showCreateTopic());
    // The sheet is closed first and the claim reported afterwards, so the two sheets are not open
    // together.
    fresh->setShowHandleClaim(false);
    fresh->handleClaimed("newhandle");
    // The claimed handle is taken over as given, with no further lookup.
    QCOMPARE(fresh->userHandle(), "newhandle");
    QVERIFY(fresh->showCreateTopic());

    // The created topic goes on top, unselected, nothing reloaded.
    const qsizetype loads = topicRequests().size();
    VazaVarTopic created = decodeJson<VazaVarTopic>(
        R"({"id": 900, "uid": "x", "title": "Fresh", "created_at": "2026-06-01T11:59:00Z"})");
    fresh->topicCreated(created);
    QCOMPARE(fresh->topicList().first().id, 900);
    QCOMPARE(fresh->topicList().size(), 21);
    QCOMPARE(fresh->topics()->index(0).data(TopicListModel::IsSelectedRole).toBool(), false);
    // The selection is kept by id. Topic 4 moved from row 3 to row 4 when the new one went on top,
    // and it is still the selected one.
    QCOMPARE(fresh->selectedTopicId(), 4);
    QCOMPARE(topicRequests().size(), loads);
}

void TestVazaVarViewModel::signedOutLooksUpNoHandle()
{
    auto model = makeModel();
    QVERIFY(!model->isSignedIn());
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    // Signing in while the list is shown: still no handle until it is shown anew.
    signIn();
    QVERIFY(model->isSignedIn());
    Quiet::watch();
    QCOMPARE(m_f->site.requests("GET", kProfile).size(), 0);
    model->createTopicTapped();
    // A signed-in member whose handle was never looked up is treated as having none.
    QVERIFY(model->showHandleClaim());
}

void TestVazaVarViewModel::selectionAndLinks()
{
    auto model = makeModel();
    model->appear();
    QTRY_COMPARE(model->topics()->rowCount(), 20);
    model->selectTopic(2);
    QCOMPARE(model->selectedTopicId(), 3);
    QVERIFY(model->topics()->index(2).data(TopicListModel::IsSelectedRole).toBool());
    // This one takes an id: topic 5 is in row 4, and the highlight leaves row 2.
    model->selectTopicId(5); // from the topic screen's related topics
    QVERIFY(!model->topics()->index(2).data(TopicListModel::IsSelectedRole).toBool());
    QVERIFY(model->topics()->index(4).data(TopicListModel::IsSelectedRole).toBool());
    QCOMPARE(model->topicLinkAt(4), "https://velmora.example/vazavar/5");
    // Rows run from 0 to 19, so 20 is just past the end and gives an empty link.
    QCOMPARE(model->topicLinkAt(20), QString());

    // The selection survives a reload, with its row highlighted when it comes back.
    model->setSelectedSort(TopicSort::popular);
    QTRY_COMPARE(model->topics()->rowCount(), 20);
    QCOMPARE(model->selectedTopicId(), 5);
    QVERIFY(model->topics()->index(4).data(TopicListModel::IsSelectedRole).toBool());
}

void TestVazaVarViewModel::sampleSiteFilters_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("hideBots");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("all") << 0 << 0 << "" << false << QList<qint64>{101, 102, 104};
    QTest::newRow("episodes") << int(TopicCategory::episodes) << 0 << "" << false << QList<qint64>{101};
    QTest::newRow("search") << 0 << 0 << "FESTIVAL" << false << QList<qint64>{102};
    // Topic 104 drops out when bots are hidden. The id lists are compared in order, so the "new"
    // row checks the sorting as well.
    QTest::newRow("no bots") << 0 << 0 << "" << true << QList<qint64>{101, 102};
    QTest::newRow("new") << 0 << int(TopicSort::new_) << "" << false << QList<qint64>{104, 102, 101};
}

void TestVazaVarViewModel::sampleSiteFilters()
{
    QFETCH(int, category);
    QFETCH(int, sort);
    QFETCH(QString, search);
    QFETCH(bool, hideBots);
    QFETCH(QList<qint64>, ids);
    // A site of its own, since the fixture's serves generated topics. It is declared before the
    // client and the model, so it outlives both.
    FakeSite sample;
    QVERIFY(sample.start());
    SampleSite::install(sample, QStringLiteral(VELMORA_SAMPLE_DIR));
    APIClient client(sample.apiBaseUrl(), "key", &m_f->network, {}, &m_f->clock);
    // A null store is accepted and means that nobody is signed in.
    VazaVarViewModel model(&client, &m_f->clock, QUrl("https://velmora.example"), nullptr);
    model.setSelectedCategory(TopicCategory(category));
    model.setSelectedSort(TopicSort(sort));
    model.setHideBots(hideBots);
    model.setSearchText(search);
    m_f->clock.advance(350);
    // Loads once more with every filter set; loads started by the setters are overtaken and do not
    // count.
    model.retry();
    QTRY_VERIFY(!model.isLoading());
    QList<qint64> got;
    for (const VazaVarTopic &t : model.topicList())
        got.append(t.id);
    QCOMPARE(got, ids);
}

QTEST_GUILESS_MAIN(TestVazaVarViewModel)
#include "tst_vazavarviewmodel.moc"
