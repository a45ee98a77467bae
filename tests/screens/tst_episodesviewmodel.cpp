/*
 * Drives an EpisodesViewModel over HTTP against a local FakeSite and checks its paging, filters,
 * search delay, display states and handling of late replies. init() installs a handler that builds
 * pages from m_total, so a test changes the catalogue by setting m_total, or puts single answers
 * ahead of the handler with queueReply(). The search delay runs on a ManualClock and moves only
 * when a test advances it, while replies need the event loop, hence the QTRY_ macros. A model
 * borrows the client and the clock, so a test makes it after init() and drops it before cleanup().
 */
#include "APIClient.h"
#include "Clock.h"
#include "EpisodesViewModel.h"
#include "FakeSite.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

// The "expected" column of buildQuery_data() travels through QVariant, which has to know the type
// for addColumn() and QFETCH to work.
Q_DECLARE_METATYPE(QueryItems)

namespace {

QJsonObject episode(int n)
{
    // The number is the position in the catalogue counted from 1: episode(25) has id "ep25", title
    // "Episode 25" and 1025 views. Tests read the id to tell which page a row came from.
    return {{"id", QString("ep%1").arg(n)}, {"title", QString("Episode %1").arg(n)}, {"viewCount", 1000 + n}};
}

// One page of a catalogue of `total` episodes, by the request's "page".
QByteArray pageBody(int page, int total, const QString &prefix = QString())
{
    // Rounds up and never goes below one page: 60 episodes give 83 / 24 = 3, 30 give 53 / 24 = 2,
    // and an empty catalogue gives 0, raised to 1.
    const int pages = std::max(1, (total + 23) / 24);
    QJsonArray videos;
    // The last page is cut off at the total. Page 3 of 60 runs from 48 to 59, which is 12
    // episodes, ep49 to ep60.
    for (int i = (page - 1) * 24; i < std::min(total, page * 24); ++i) {
        QJsonObject v = episode(i + 1);
        // Inserting under an existing key replaces the value. The prefix marks the reply a title
        // came from, which supersededLoadAppliesNothing() uses to tell two loads apart.
        v.insert("title", prefix + v.value("title").toString());
        videos.append(v);
    }
    return QJsonDocument(QJsonObject{{"videos", videos}, {"page", page}, {"pages", pages}, {"total", total}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, on one shared
// object. Whatever a test changes in the members must therefore be set again in init().
class TestEpisodesViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void buildQuery_data();
    void buildQuery();
    void pagesAppendUntilTheLast();
    void searchWaitsForAPauseInTyping();
    void rankBadgeCoversTheFirstFifty();
    void displayStates();
    void supersededLoadAppliesNothing();
    void failedNextPageKeepsTheGrid();
    void choosingTheSelectedChipSendsNothing();
    void yearsAndLinks();

private:
    std::unique_ptr<EpisodesViewModel> makeModel();
    QList<RecordedRequest> videoRequests() const;

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<ManualClock> m_clock;
    // The handler captures this and reads the value when a request arrives, so a change takes
    // effect from the next request on.
    int m_total = 60;
};

void TestEpisodesViewModel::init()
{
    // The member initialiser runs only once for the whole object, and displayStates() leaves 1
    // here, so the count is put back for the next test.
    m_total = 60;
    m_site = std::make_unique<FakeSite>();
    // A failed check here makes Qt Test skip the test function, so no test runs with a null
    // client.
    QVERIFY(m_site->start());
    m_site->setHandler("GET", "/api/videos.php", [this](const RecordedRequest &r) {
        return FakeReply::json(pageBody(r.query.value("page").toInt(), m_total));
    });
    m_nam = std::make_unique<QNetworkAccessManager>();
    // A fixed date keeps the run independent of the real day. yearsAndLinks() expects a list of
    // years that begins with this 2026.
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    // An empty TokenProvider means there is nobody signed in. The client gets plain pointers to
    // the network manager and the clock, so both must outlive it.
    m_client =
        std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), TokenProvider{}, m_clock.get());
}

void TestEpisodesViewModel::cleanup()
{
    // The client goes before the site it talks to. The network manager and the clock stay until
    // init() replaces them, and by then no client is using them.
    m_client.reset();
    m_site.reset();
}

std::unique_ptr<EpisodesViewModel> TestEpisodesViewModel::makeModel()
{
    auto model = std::make_unique<EpisodesViewModel>(m_client.get(), m_clock.get(),
                                                     QUrl("https://velmora.example"), nullptr, nullptr);
    // The tester watches the list's signals during the whole test and reports a broken row insert
    // or reset as a test failure. The model is its parent and deletes it, so the bare new does not
    // leak.
    new QAbstractItemModelTester(model->episodes(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    return model;
}

// Keeps the order in which the site recorded the requests, so at(1) is the second one sent and
// last() the newest.
QList<RecordedRequest> TestEpisodesViewModel::videoRequests() const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : m_site->requests())
        if (r.path == "/api/videos.php")
            out.append(r);
    return out;
}

void TestEpisodesViewModel::buildQuery_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("year");
    QTest::addColumn<QueryItems>("expected");

    // The two keys that go out with page 1 in each row of the table. The default sort and the lack
    // of a year add nothing to them.
    const QueryItems base{{"page", "1"}, {"limit", "24"}};
    QTest::newRow("defaults") << "" << int(EpisodeSort::recent) << 0 << base;
    QTest::newRow("blanks only") << " \t " << int(EpisodeSort::recent) << 0 << base;
    // Spaces and tabs at both ends go, but the line break between the words is part of the search
    // and has to reach the site.
    QueryItems trimmed = base;
    trimmed.insert("search", "iron\nmaiden");
    QTest::newRow("blanks trimmed, line break kept")
        << "\t iron\nmaiden  " << int(EpisodeSort::recent) << 0 << trimmed;
    QueryItems all = base;
    all.insert("sort", "likes");
    all.insert("year", "2023");
    QTest::newRow("likes in a year") << "" << int(EpisodeSort::likes) << 2023 << all;
}

void TestEpisodesViewModel::buildQuery()
{
    QFETCH(QString, search);
    QFETCH(int, sort);
    QFETCH(int, year);
    QFETCH(QueryItems, expected);
    auto model = makeModel();
    model->setSearchText(search);
    model->setSortOption(EpisodeSort(sort));
    // The table has an int column, so year 0 stands for no year and becomes nullopt here.
    model->setSelectedYear(year ? std::optional<int>(year) : std::nullopt);
    QCOMPARE(model->buildQuery(1), expected);
    // The base query has two keys, so a third one means that a search, a sort or a year is set. A
    // search of blanks adds no key and so counts as no filter.
    QCOMPARE(model->hasActiveFilters(), expected.size() > 2);

    // What goes on the wire is the same query.
    m_clock->advance(400);
    // In the row with plain defaults the setters change nothing and send nothing, so retry() is
    // what guarantees a request to look at.
    model->retry();
    QTRY_VERIFY(!videoRequests().isEmpty());
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(videoRequests().last().query, expected);
    QVERIFY(videoRequests().last().header("Authorization").isNull());
}

void TestEpisodesViewModel::pagesAppendUntilTheLast()
{
    auto model = makeModel();
    QSignalSpy provided(model.get(), &EpisodesViewModel::episodesProvided);
    model->appear();
    // appear() sets the loading state before it returns. This is checked before the event loop has
    // run, so no reply can have arrived yet.
    QVERIFY(model->isLoading());
    QCOMPARE(model->displayState(), EpisodesViewModel::Loading);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->videos().size(), 24);
    QCOMPARE(model->totalCount(), 60);
    QVERIFY(model->hasMorePages());
    QCOMPARE(provided.size(), 1);
    // The signal carries the whole list so far, not just the new page: 24 episodes now and 48
    // after the second page.
    QCOMPARE(provided.last().at(0).value<QList<Video>>().size(), 24);

    model->loadMore();
    model->loadMore(); // the sentinel again while the page loads: no second request
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->videos().size(), 48);
    QCOMPARE(provided.last().at(0).value<QList<Video>>().size(), 48);
    // Row 24 is the first row of page 2, so ep25 there shows that the page was added behind the
    // old rows without a gap or a repeat.
    QCOMPARE(model->videos().at(24).id, QString("ep25"));

    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    // The third page is short: 48 + 12 = 60.
    QCOMPARE(model->videos().size(), 60);
    QCOMPARE(model->currentPage(), 3);
    QVERIFY(!model->hasMorePages());
    // After the last page the call must end without starting a load. The count of three requests
    // below confirms that nothing was sent.
    model->loadMore();
    QCOMPARE(model->isLoadingMore(), false);
    const QList<RecordedRequest> requests = videoRequests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(1).query.value("page"), QString("2"));
    QCOMPARE(requests.at(2).query.value("page"), QString("3"));
}

void TestEpisodesViewModel::searchWaitsForAPauseInTyping()
{
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    // Each new text starts the wait of 400 ms again. Five changes 399 ms apart take 1995 ms in
    // all, and still no search goes out.
    for (const char *text : {"m", "me", "met", "meta", "metal"}) {
        model->setSearchText(text);
        m_clock->advance(399);
    }
    QCOMPARE(videoRequests().size(), 1);
    QCOMPARE(model->videos().size(), 24); // the old list stays during the wait
    // One timer is left, the one for "metal". Had the earlier waits stayed pending, they would
    // fire later and send searches for half-typed words.
    QCOMPARE(m_clock->pendingCount(), 1);
    // This is the 400th millisecond. The list is emptied while the clock advances, but the request
    // needs the event loop to reach the site, so only its count is awaited.
    m_clock->advance(1);
    QCOMPARE(model->videos().size(), 0);
    QTRY_COMPARE(videoRequests().size(), 2);
    QCOMPARE(videoRequests().last().query.value("search"), QString("metal"));
    QTRY_VERIFY(!model->isLoading());

    // Blanks are a change too: page 1 again after the wait, without a "search" key.
    model->setSearchText("  ");
    QVERIFY(!model->hasActiveFilters());
    m_clock->advance(400);
    QTRY_COMPARE(videoRequests().size(), 3);
    QVERIFY(!videoRequests().last().query.contains("search"));
}

void TestEpisodesViewModel::rankBadgeCoversTheFirstFifty()
{
    auto model = makeModel();
    // Choosing a sort loads at once, without appear() and without the delay that search text has.
    model->setSortOption(EpisodeSort::views);
    QTRY_VERIFY(!model->isLoading());
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    EpisodeListModel *list = model->episodes();
    const auto rank = [&](int row) {
        return list->data(list->index(row), EpisodeListModel::RankRole).toInt();
    };
    QCOMPARE(rank(0), 1);
    QCOMPARE(rank(49), 50); // the second card of the third page
    // Three pages give 60 rows, so row 50 exists, and its 0 means no badge rather than an index
    // out of range.
    QCOMPARE(rank(50), 0);

    model->setSortOption(EpisodeSort::recent);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(rank(0), 0);
}

void TestEpisodesViewModel::displayStates()
{
    auto model = makeModel();
    // A queued reply is used up by one request. The retry() below is therefore answered by the
    // handler and succeeds.
    m_site->queueReply("GET", "/api/videos.php", FakeReply::json(R"({"ok":false})", 500));
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), EpisodesViewModel::Failed);
    QCOMPARE(model->errorMessage(), std::optional<QString>("Server error (500)"));

    model->retry();
    // The old error goes as soon as the retry starts, before any reply.
    QCOMPARE(model->errorMessage(), std::nullopt);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), EpisodesViewModel::Grid);

    // A reply without "total" fails like any other error.
    m_site->queueReply("GET", "/api/videos.php", FakeReply::json(R"({"videos":[],"page":1,"pages":1})"));
    model->setSelectedYear(2024);
    QTRY_VERIFY(!model->isLoading());
    // The failure replaces the grid that was on show, because a new filter starts a new list. A
    // failed further page behaves differently, see failedNextPageKeepsTheGrid().
    QCOMPARE(model->displayState(), EpisodesViewModel::Failed);

    // With no episodes the handler still answers with one valid page, so the load succeeds and
    // ends in Empty, not Failed.
    m_total = 0;
    model->setSortOption(EpisodeSort::likes);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), EpisodesViewModel::Empty);
    QVERIFY(model->hasActiveFilters());
    QVERIFY(!model->showsSummary());

    m_total = 1;
    model->clearFilters(); // sort and year at once, the search text was already empty
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->totalCount(), 1);
    QVERIFY(!model->hasActiveFilters());
    QCOMPARE(model->sortOption(), EpisodeSort::recent);
    QCOMPARE(model->selectedYear(), std::nullopt);
}

void TestEpisodesViewModel::supersededLoadAppliesNothing()
{
    auto model = makeModel();
    QSignalSpy provided(model.get(), &EpisodesViewModel::episodesProvided);
    m_site->queueReply("GET", "/api/videos.php", FakeReply::json(pageBody(1, 60, "old ")).held());
    model->appear();
    // The first request must have taken the "old " reply before the next one is sent. Otherwise
    // the requests could swap replies and the test would prove nothing.
    QTRY_COMPARE(m_site->heldCount(), 1);

    // The total of 30 makes two pages, so there is a next page for loadMore() to ask for further
    // down.
    m_site->queueReply("GET", "/api/videos.php", FakeReply::json(pageBody(1, 30, "new ")).held());
    model->setSortOption(EpisodeSort::views);
    QTRY_COMPARE(m_site->heldCount(), 2);

    // Both arrive; only the newer one counts, and the loading state holds until it does.
    QList<EpisodesViewModel::DisplayState> states;
    // Connected before the release, so that a state shown only briefly between the two replies is
    // caught as well.
    connect(model.get(), &EpisodesViewModel::stateChanged, this,
            [&] { states.append(model->displayState()); });
    m_site->releaseHeld();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->totalCount(), 30);
    QVERIFY(model->videos().first().title.startsWith("new "));
    // The replaced load reports no episodes at all, so there is one signal for two replies.
    QCOMPARE(provided.size(), 1);
    QVERIFY(!states.contains(EpisodesViewModel::Empty));

    // A search typed while a next page loads: that page never lands on the new list.
    m_site->queueReply("GET", "/api/videos.php", FakeReply::json(pageBody(2, 60, "stale ")).held());
    model->loadMore();
    QVERIFY(model->isLoadingMore());
    QTRY_COMPARE(m_site->heldCount(), 1);
    model->setSearchText("x");
    // Typing gives up the next page at once, not only when the 400 ms are over.
    QVERIFY(!model->isLoadingMore());
    m_clock->advance(400);
    QTRY_VERIFY(!model->isLoading());
    // The stale page is let go only after the new list is in place, which is the order in which it
    // could do harm by adding its rows to that list.
    m_site->releaseHeld();
    QTRY_COMPARE(m_site->heldCount(), 0);
    // A dropped reply changes nothing in the model, so there is no condition that QTRY_ could wait
    // for before the checks.
    Quiet::watch();
    for (const Video &v : model->videos())
        QVERIFY(!v.title.startsWith("stale "));
    QCOMPARE(model->videos().size(), 24);
}

void TestEpisodesViewModel::failedNextPageKeepsTheGrid()
{
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    m_site->queueReply("GET", "/api/videos.php", FakeReply::json("{}", 503));
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->videos().size(), 24);
    // The page number moves only with a successful load. The next loadMore() asks for page 2 again
    // and reaches 48 episodes; had the number moved on, those rows would be skipped.
    QCOMPARE(model->currentPage(), 1);
    QVERIFY(model->hasMorePages());
    QVERIFY(model->errorMessage().has_value());
    // The error is set, but the episodes already loaded take precedence over it in the display
    // state.
    QCOMPARE(model->displayState(), EpisodesViewModel::Grid);
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->videos().size(), 48);
}

void TestEpisodesViewModel::choosingTheSelectedChipSendsNothing()
{
    auto model = makeModel();
    model->setSortOption(EpisodeSort::recent);
    model->setSelectedYear(std::nullopt);
    model->setSearchText(QString());
    // Not even a search delay may be running. A null QString counts as the same text as the empty
    // one the model starts with.
    QCOMPARE(m_clock->pendingCount(), 0);
    Quiet::watch();
    QCOMPARE(videoRequests().size(), 0);
}

void TestEpisodesViewModel::yearsAndLinks()
{
    auto model = makeModel();
    QCOMPARE(model->availableYears(), (QList<int>{2026, 2025, 2024, 2023, 2022, 2021, 2020}));
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->episodeLinkAt(0), QString("https://velmora.example/p/ep1"));
    // Only 24 rows are loaded, so row 60 is out of range and gives an empty string instead of a
    // link.
    QCOMPARE(model->episodeLinkAt(60), QString());

    QSignalSpy selected(model.get(), &EpisodesViewModel::videoSelected);
    model->selectEpisode(2);
    QCOMPARE(selected.size(), 1);
    // Rows count from 0 and episode numbers from 1, so row 2 is ep3.
    QCOMPARE(selected.first().at(0).value<Video>().id, QString("ep3"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included below.
QTEST_MAIN(TestEpisodesViewModel)
#include "tst_episodesviewmodel.moc"
