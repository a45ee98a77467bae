// The band directory's model against a loopback site: the query, the search wait, resets,
// superseded loads, paging, failures, the result row and the tiles' links.
#include "APIClient.h"
#include "BandListViewModel.h"
#include "Clock.h"
#include "FakeSite.h"
#include "LinkOpener.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

// Lets the expected query travel through a QVariant as a test data column. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QueryItems)

namespace {

// Everything follows from n: band 25 is "Band 25" with slug "band-25" and 25 % 5 = 0 episodes. The
// prefix marks which reply a band came from.
QJsonObject band(int n, const QString &prefix)
{
    return {{"id", n},
            {"name", QString("%1Band %2").arg(prefix).arg(n)},
            {"slug", QString("band-%1").arg(n)},
            {"genre", "Hard Rock"},
            {"episode_count", n % 5},
            {"hero_image", QString("/uploads/bands/%1.jpg").arg(n)}};
}

// One page of a directory of `total` bands, by the request's "page".
QByteArray pageBody(int page, int total, const QString &prefix = QString())
{
    // Rounded up: 60 bands give 83 / 24 = 3 pages. An empty directory still reports one page.
    const int pages = std::max(1, (total + 23) / 24);
    QJsonArray bands;
    // Page 3 of 60 runs from index 48 to 59, which are bands 49 to 60. A page past the end is
    // empty.
    for (int i = (page - 1) * 24; i < std::min(total, page * 24); ++i)
        bands.append(band(i + 1, prefix));
    return QJsonDocument(QJsonObject{{"bands", bands}, {"page", page}, {"pages", pages}, {"total", total}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Two kinds of time run here. The search wait is on a manual clock and moves only with advance();
// replies come over a real loopback connection and are awaited with settle(). A test therefore
// changes the model, advances the clock if the search text changed, and settles before it counts
// requests or bands.
class TestBandListViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void buildQuery_data();
    void buildQuery();
    void pagesAppendUntilTheLast();
    void replyWithoutPagingFigures();
    void searchWaitsForAPauseInTyping();
    void filtersResetAtOnce();
    void supersededLoadsApplyNothing();
    void failures();
    void resultRowAndClearFilters();
    void tileLinks();
    void figuresAndGenres();

private:
    std::unique_ptr<BandListViewModel> makeModel();
    QList<RecordedRequest> bandRequests() const { return m_site->requests("GET", "/api/bands.php"); }
    // Returns at once when nothing is loading, so it relies on the model raising its flags inside
    // the call that starts a load. On a timeout it records the failure and returns to the test,
    // which goes on.
    void settle(BandListViewModel &model) { QTRY_VERIFY(!model.isLoading() && !model.isLoadingMore()); }

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<ManualClock> m_clock;
    // Read by the site's handler at each request, so a test can change the directory's size
    // between loads.
    int m_total = 60;
};

void TestBandListViewModel::init()
{
    // The object is shared by all tests, and some leave another total behind.
    m_total = 60;
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    m_site->setHandler("GET", "/api/bands.php", [this](const RecordedRequest &r) {
        return FakeReply::json(pageBody(r.query.value("page").toInt(), m_total));
    });
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    // The network manager, the clock and the site's address must exist first, as the client is
    // built on them. The empty token provider means no member is signed in.
    m_client =
        std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), TokenProvider{}, m_clock.get());
}

void TestBandListViewModel::cleanup()
{
    // The client goes before the site, and before the next init() replaces the network manager and
    // clock it was given.
    m_client.reset();
    m_site.reset();
}

// The tester follows the band list through every reset and append and turns a broken model rule
// into a test failure. It is the model's child and goes away with it.
std::unique_ptr<BandListViewModel> TestBandListViewModel::makeModel()
{
    auto model =
        std::make_unique<BandListViewModel>(m_client.get(), m_clock.get(), QUrl("https://velmora.example"));
    new QAbstractItemModelTester(model->bandList(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    return model;
}

void TestBandListViewModel::buildQuery_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QueryItems>("expected");

    // The three keys that are always sent; the rows below change or add to a copy.
    const QueryItems base{{"page", "1"}, {"limit", "24"}, {"sort", "name"}};
    QTest::newRow("defaults: the name sort is sent") << "" << 0 << ""
                                                     << "" << base;
    QTest::newRow("blanks and tabs only") << " \t " << 0 << ""
                                          << "" << base;
    // Only the ends are trimmed: the line break between the two words is part of the search.
    QueryItems trimmed = base;
    trimmed.insert("search", "iron\nfog");
    QTest::newRow("blanks trimmed, line break kept") << "\t iron\nfog  " << 0 << ""
                                                     << "" << trimmed;
    QueryItems episodes = base;
    episodes.insert("sort", "episodes");
    QTest::newRow("most episodes") << "" << int(BandSort::episodes) << ""
                                   << "" << episodes;
    QueryItems all = base;
    all.insert("sort", "followers");
    all.insert("genre", "Glam Metal");
    all.insert("era", "1980s");
    // Characters with a meaning of their own in a query string. They must reach the site as one
    // value, which the comparison with the recorded request checks.
    all.insert("search", "a&b=c");
    QTest::newRow("everything") << "a&b=c" << int(BandSort::followers) << "Glam Metal"
                                << "1980s" << all;
}

void TestBandListViewModel::buildQuery()
{
    QFETCH(QString, search);
    QFETCH(int, sort);
    QFETCH(QString, genre);
    QFETCH(QString, era);
    QFETCH(QueryItems, expected);
    auto model = makeModel();
    // Set by property name, as a view does. An empty genre or era then means no filter, and the
    // sort is its number.
    model->setProperty("searchText", search);
    model->setProperty("sortOption", sort);
    model->setProperty("selectedGenre", genre);
    model->setProperty("selectedEra", era);
    QCOMPARE(model->buildQuery(1), expected);
    // Worked out from the expected query: more than the three fixed keys means a filter, and so
    // does a sort other than name. The blank search has three keys and the name sort, so it counts
    // as none.
    QCOMPARE(model->hasActiveFilters(), expected.size() > 3 || expected.value("sort") != "name");

    // What goes on the wire is the same query, without the member's token.
    m_clock->advance(400);
    settle(*model);
    // With the defaults none of the setters changes anything and no request goes out, so this
    // makes sure there is one to look at.
    model->retry();
    settle(*model);
    QCOMPARE(bandRequests().last().query, expected);
    QVERIFY(bandRequests().last().header("Authorization").isNull());
}

// The 60 bands come as pages of 24, 24 and 12.
void TestBandListViewModel::pagesAppendUntilTheLast()
{
    auto model = makeModel();
    model->appear();
    QCOMPARE(model->displayState(), BandListViewModel::Loading);
    settle(*model);
    QCOMPARE(model->bands().size(), 24);
    QCOMPARE(model->totalCount(), 60);
    QVERIFY(model->hasMorePages());

    model->loadMore();
    model->loadMore(); // the sentinel again while the page loads: no second request
    settle(*model);
    QCOMPARE(model->bands().size(), 48);
    // The 25th entry is band 25, so the second page follows the first without a gap or an overlap.
    QCOMPARE(model->bands().at(24).id, 25);
    model->loadMore();
    settle(*model);
    QCOMPARE(model->bands().size(), 60);
    QVERIFY(!model->hasMorePages());
    // After the last page the call does nothing: the loading flag stays down and the site still
    // counts three requests.
    model->loadMore();
    QVERIFY(!model->isLoadingMore());
    QCOMPARE(bandRequests().size(), 3);
    QCOMPARE(bandRequests().at(2).query.value("page"), "3");
    QCOMPARE(model->totalCount(), 60);
}

// Without figures in the reply the model falls back to page 1 of 1 and a total of 0, even though a
// band was listed. The band has no id either and is still accepted.
void TestBandListViewModel::replyWithoutPagingFigures()
{
    auto model = makeModel();
    m_site->setReply("GET", "/api/bands.php",
                     FakeReply::json(R"({"bands":[{"name":"Solo","slug":"solo"}]})"));
    // A filter starts a load by itself, without appear().
    model->setSelectedGenre(QString("Grunge"));
    settle(*model);
    QCOMPARE(model->bands().size(), 1);
    QCOMPARE(model->currentPage(), 1);
    QCOMPARE(model->totalPages(), 1);
    QCOMPARE(model->totalCount(), 0);
    QVERIFY(!model->hasMorePages());
    QVERIFY(model->hasActiveFilters());
    QVERIFY(!model->showsSummary()); // filters, but a total of 0
}

void TestBandListViewModel::searchWaitsForAPauseInTyping()
{
    auto model = makeModel();
    model->appear();
    settle(*model);
    // Each change starts the wait again. Nearly 1.6 s pass in all, but never 400 ms since the last
    // change, so the one request is still the first load's.
    for (const char *text : {"i", "ir", "iro", "iron"}) {
        model->setSearchText(text);
        m_clock->advance(399);
    }
    QCOMPARE(bandRequests().size(), 1);
    QCOMPARE(model->bands().size(), 24); // the old list stays during the wait
    // Completes the 400 ms after "iron". The list is emptied and a single request goes out, with
    // the last text only.
    m_clock->advance(1);
    QCOMPARE(model->bands().size(), 0);
    QCOMPARE(model->displayState(), BandListViewModel::Loading);
    settle(*model);
    QCOMPARE(bandRequests().size(), 2);
    QCOMPARE(bandRequests().last().query.value("search"), "iron");

    // Blanks: no filter and no key, yet the list is reset after the wait.
    model->setSearchText("  ");
    QVERIFY(!model->hasActiveFilters());
    m_clock->advance(400);
    settle(*model);
    QCOMPARE(bandRequests().size(), 3);
    QVERIFY(!bandRequests().last().query.contains("search"));

    // Choosing what is already chosen changes nothing.
    model->setSearchText("  ");
    model->setSortOption(BandSort::name);
    model->setSelectedGenre(std::nullopt);
    // Setting equal values must not even start a wait, so the clock has nothing pending.
    QCOMPARE(m_clock->pendingCount(), 0);
    Quiet::watch();
    QCOMPARE(bandRequests().size(), 3);
}

void TestBandListViewModel::filtersResetAtOnce()
{
    auto model = makeModel();
    model->appear();
    settle(*model);
    model->loadMore();
    settle(*model);
    QCOMPARE(model->bands().size(), 48);

    // Unlike the search text, a sort acts within the call: the 48 bands are gone and the page is
    // back to 1 before the site answers.
    model->setSortOption(BandSort::followers);
    QCOMPARE(model->bands().size(), 0);
    QCOMPARE(model->currentPage(), 1);
    QVERIFY(model->isLoading());
    settle(*model);
    QCOMPARE(bandRequests().last().query.value("sort"), "followers");

    model->setSelectedEra(QString("1990s"));
    settle(*model);
    QCOMPARE(bandRequests().last().query.value("era"), "1990s");
    model->setProperty("selectedEra", QString()); // "All Decades"
    settle(*model);
    QVERIFY(!bandRequests().last().query.contains("era"));
    // The first page, the second page, the new sort, the era and the era's removal.
    QCOMPARE(bandRequests().size(), 5);
}

void TestBandListViewModel::supersededLoadsApplyNothing()
{
    auto model = makeModel();
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json(pageBody(1, 60, "old ")).held());
    model->appear();
    // The first request has to be holding the "old" reply before the next one starts, or the newer
    // request would take it.
    QTRY_COMPARE(m_site->heldCount(), 1);
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json(pageBody(1, 30, "new ")).held());
    model->setSortOption(BandSort::episodes);
    QTRY_COMPARE(m_site->heldCount(), 2);

    // Both arrive; only the newer one counts, and the loading state holds until it does.
    QList<BandListViewModel::DisplayState> states;
    QStringList shown;
    connect(model.get(), &BandListViewModel::stateChanged, this,
            [&] { states.append(model->displayState()); });
    connect(model->bandList(), &QAbstractItemModel::modelReset, this,
            [&] { shown.append(model->bands().value(0).name); });
    m_site->releaseHeld();
    settle(*model);
    Quiet::watch();
    QCOMPARE(model->totalCount(), 30);
    // One reset, and from the newer reply. A first entry of "old Band 1" would mean the superseded
    // one had landed.
    QCOMPARE(shown, QStringList{"new Band 1"});
    QVERIFY(!states.contains(BandListViewModel::Empty));

    // A next page overtaken by a reset only ends its spinner; its bands never land.
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json(pageBody(2, 60, "stale ")).held());
    model->loadMore();
    QVERIFY(model->isLoadingMore());
    // The next page's request must have taken the stale reply before the reset sends its own.
    QTRY_COMPARE(m_site->heldCount(), 1);
    model->setSearchText("x");
    // The change of text gives up the next page at once, without waiting for the 400 ms.
    QVERIFY(!model->isLoadingMore());
    m_clock->advance(400);
    // The new first page completes while the stale reply is still held, so that one arrives last.
    settle(*model);
    m_site->releaseHeld();
    QTRY_COMPARE(m_site->heldCount(), 0);
    Quiet::watch();
    QCOMPARE(model->bands().size(), 24);
    for (const Band &b : model->bands())
        QVERIFY(!b.name.startsWith("stale "));

    // "Retry" while a load runs keeps the list until the reply (one request: the client
    // shares a GET that is already on its way), and the latest load applies it.
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json(pageBody(1, 10, "slow ")).held());
    model->retry();
    // The first request has to be on its way for the second to join it.
    QTRY_COMPARE(m_site->heldCount(), 1);
    model->retry();
    QVERIFY(model->isLoading());
    // retry() does not empty the list, and a list with bands shows as the grid even while loading.
    QCOMPARE(model->displayState(), BandListViewModel::Grid);
    m_site->releaseHeld();
    settle(*model);
    QCOMPARE(model->totalCount(), 10);
    // One each for the first load, the new sort, the next page, the search and the two retries
    // together.
    QCOMPARE(bandRequests().size(), 5);
}

void TestBandListViewModel::failures()
{
    auto model = makeModel();
    // The request itself succeeds here; it is "ok": false that makes the load a failure.
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json(R"({"ok":false,"error":"Down for a bit"})"));
    model->appear();
    settle(*model);
    QCOMPARE(model->displayState(), BandListViewModel::Failed);
    QVERIFY(!model->errorMessage().value_or(QString()).isEmpty());

    model->retry();
    // The message goes within the call, not when the new reply arrives.
    QCOMPARE(model->errorMessage(), std::nullopt);
    settle(*model);
    QCOMPARE(model->displayState(), BandListViewModel::Grid);

    // A failed next page keeps the grid, the filters and the sentinel; asking again loads it.
    model->setSelectedGenre(QString("Hard Rock"));
    settle(*model);
    // A name that is a number does not decode, so the whole page is refused.
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json("{\"bands\":[{\"name\":1}]}"));
    model->loadMore();
    settle(*model);
    QCOMPARE(model->bands().size(), 24);
    QVERIFY(model->hasMorePages());
    QCOMPARE(model->selectedGenre(), std::optional<QString>("Hard Rock"));
    QCOMPARE(model->displayState(), BandListViewModel::Grid);
    // The failed page was not counted, so this asks for page 2 again and ends with 48 bands.
    model->loadMore();
    settle(*model);
    QCOMPARE(model->bands().size(), 48);

    // A failed first page after the list was shown keeps it, the message unshown.
    m_site->queueReply("GET", "/api/bands.php", FakeReply::json("{}", 500));
    model->retry();
    settle(*model);
    // The retry asked for the first page only, yet its failure leaves both loaded pages in place.
    QCOMPARE(model->bands().size(), 48);
    QVERIFY(model->errorMessage().has_value());
    QCOMPARE(model->displayState(), BandListViewModel::Grid);
}

void TestBandListViewModel::resultRowAndClearFilters()
{
    auto model = makeModel();
    m_total = 1;
    model->setSortOption(BandSort::episodes);
    settle(*model);
    QVERIFY(model->showsSummary());
    QCOMPARE(model->totalCount(), 1);
    // The word does not change with the number, so one result also reads "bands".
    QCOMPARE(model->totalCountText(), "1 bands");

    // A filter is set and the total is 0, which hides the result row and shows the empty state in
    // its place.
    m_total = 0;
    model->setSelectedGenre(QString("Grunge"));
    settle(*model);
    QVERIFY(!model->showsSummary());
    QCOMPARE(model->displayState(), BandListViewModel::Empty);
    QVERIFY(model->hasActiveFilters());

    // Sort and genre reset at once; the search text set meanwhile waits its 0.4 s.
    model->setSearchText("zz");
    m_clock->advance(400);
    settle(*model);
    const int before = int(bandRequests().size());
    m_total = 60;
    model->clearFilters();
    // Already true while the search wait still has to run.
    QVERIFY(!model->hasActiveFilters());
    // Sort and genre each send a request of their own. The third comes only after the wait still
    // pending on the clock.
    QTRY_COMPARE(bandRequests().size(), before + 2);
    QCOMPARE(m_clock->pendingCount(), 1);
    m_clock->advance(400);
    settle(*model);
    QCOMPARE(bandRequests().size(), before + 3);
    // The last request carries the defaults alone, so none of the cleared filters is left in the
    // final list.
    QCOMPARE(bandRequests().last().query, (QueryItems{{"page", "1"}, {"limit", "24"}, {"sort", "name"}}));
    QCOMPARE(model->bands().size(), 24);
}

void TestBandListViewModel::tileLinks()
{
    auto model = makeModel();
    m_site->setReply("GET", "/api/bands.php",
                     FakeReply::json(R"({"bands":[{"id":1,"name":"A","slug":"iron-fog"},)"
                                     R"({"id":2,"name":"B","slug":"a b<c"}]})"));
    model->appear();
    settle(*model);
    QCOMPARE(model->bandLinkAt(0), "https://velmora.example/bands/iron-fog");
    QVERIFY(LinkOpener::canOpenLink(model->bandLinkAt(0)));
    // Joined as text, unescaped: the link does not parse, so only "Copy Link" is offered.
    QCOMPARE(model->bandLinkAt(1), "https://velmora.example/bands/a b<c");
    QVERIFY(!LinkOpener::canOpenLink(model->bandLinkAt(1)));
    // A row past the end gives an empty link.
    QCOMPARE(model->bandLinkAt(2), QString());

    QSignalSpy selected(model.get(), &BandListViewModel::bandSelected);
    // The view is handed the slug exactly as the site sent it.
    model->selectBand(1);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(0).toString(), "a b<c");

    BandListModel *list = model->bandList();
    // Fields the site left out: no picture gives an empty address, no genre an empty text and no
    // episode count "0".
    QCOMPARE(list->data(list->index(0), BandListModel::ImageURLRole).toUrl(), QUrl());
    QCOMPARE(list->data(list->index(0), BandListModel::GenreRole).toString(), QString());
    QCOMPARE(list->data(list->index(0), BandListModel::EpisodeCountRole).toString(), "0");
}

// The site's figures at the ends of the 64-bit range keep every digit on the way to the view;
// a genre that is sent, even empty, gets its capsule.
void TestBandListViewModel::figuresAndGenres()
{
    auto model = makeModel();
    // 9223372036854775807 is the largest qint64. A double cannot hold it and would make it
    // 9223372036854775808, so one detour through floating point on the way would change the last
    // digit.
    m_site->setReply(
        "GET", "/api/bands.php",
        FakeReply::json(R"({"bands":[{"id":1,"name":"A","slug":"a","genre":"",)"
                        R"("episode_count":9223372036854775807},)"
                        R"({"id":2,"name":"B","slug":"b","genre":"Doom"},{"id":3,"name":"C","slug":"c"}],)"
                        R"("page":1,"pages":1,"total":9223372036854775807})"));
    // The result row needs an active filter besides a total above 0.
    model->setSelectedGenre(QString("Doom"));
    settle(*model);
    QVERIFY(model->showsSummary());
    QCOMPARE(model->totalCountText(), "9223372036854775807 bands");
    BandListModel *list = model->bandList();
    const auto at = [&](int row, int role) { return list->data(list->index(row), role); };
    QCOMPARE(at(0, BandListModel::EpisodeCountRole).toString(), "9223372036854775807");
    // The text alone would not do: an empty genre and a missing one both read as "", so a role of
    // its own says whether one was sent.
    QCOMPARE(at(0, BandListModel::HasGenreRole).toBool(), true);
    QCOMPARE(at(1, BandListModel::HasGenreRole).toBool(), true);
    QCOMPARE(at(2, BandListModel::HasGenreRole).toBool(), false);
}

QTEST_MAIN(TestBandListViewModel)
#include "tst_bandlistviewmodel.moc"
