/*
 * Drives the search view model against a local fake site and a hand-moved clock, so the typing
 * delay passes without real waiting. init() builds a fresh site, clock and client for each test,
 * and makeModel() puts a model on top. The site picks its reply by the "q" it receives, so a test
 * first fills m_replies if it needs special answers, then types or submits, and waits for the
 * request or the state with the QTRY macros. Where nothing more should happen, Quiet::watch()
 * usually comes before the check.
 */
#include "APIClient.h"
#include "Clock.h"
#include "FakeSite.h"
#include "Quiet.h"
#include "SearchViewModel.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The two counts are the ends of the signed 64-bit range; 9223372036854775807 has no exact double
// and would become 9223372036854775808. The total of 31 differs from the one result given, so a
// model that counts by total is caught.
const QByteArray kEpisodeAndTopic =
    R"({"episodes":{"results":[{"id":"vid001","title":"Iron Fog live"}],"total":31},
        "vazavar_topics":{"results":[{"id":7,"title":"Fog?","uid":"u","vote_score":-9223372036854775808,
            "comment_count":9223372036854775807}],"total":1},
        "featured_band":{"id":1,"name":"Iron Fog","slug":"iron-fog","episode_count":1,"hero_image":"/b.jpg"}})";
// Both lists are empty while a band is present, which must still end in NoResults.
const QByteArray kBandOnly =
    R"({"episodes":{"results":[],"total":0},"vazavar_topics":{"results":[],"total":0},
        "featured_band":{"id":1,"name":"Iron Fog","slug":"iron-fog","episode_count":3}})";

} // namespace

class TestSearchViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void query_data();
    void query();
    void debounce();
    void returnAndOptions();
    void states();
    void failureKeepsTheBand();
    void superseded();
    void clearWhileSearching();
    void selections();

private:
    std::unique_ptr<SearchViewModel> makeModel();
    // Takes a fresh copy from the site at each call, which lets QTRY_COMPARE poll it, but a
    // reference into the result dies with the statement.
    QList<RecordedRequest> searches() const { return m_site->requests("GET", "/api/search.php"); }
    // Replies by query; queries not listed get `m_default`.
    QHash<QString, FakeReply> m_replies;
    FakeReply m_default;
    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<APIClient> m_client;
};

void TestSearchViewModel::init()
{
    m_replies.clear();
    m_default = FakeReply::json(kEpisodeAndTopic);
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    // The lookup runs at each request, so replies may be added or removed after init(). The key is
    // the query as received, after trimming: typing "band " finds the entry "band".
    m_site->setHandler("GET", "/api/search.php", [this](const RecordedRequest &r) {
        return m_replies.value(r.query.value("q"), m_default);
    });
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    m_client =
        std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), TokenProvider{}, m_clock.get());
}

void TestSearchViewModel::cleanup()
{
    // The client must go here, before the next init() replaces the network manager and clock it
    // was given. It also goes before the site it talks to.
    m_client.reset();
    m_site.reset();
}

std::unique_ptr<SearchViewModel> TestSearchViewModel::makeModel()
{
    auto model = std::make_unique<SearchViewModel>(m_client.get(), m_clock.get(),
                                                   QUrl("https://velmora.example"), nullptr, nullptr);
    // The tester belongs to the model and is deleted with it. Until then it fails the running test
    // if the episode list breaks the item model rules, so tests that call makeModel() check the
    // list's row signals as well.
    new QAbstractItemModelTester(model->episodes(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    return model;
}

// The tab, sort and range columns are enum numbers that query() casts back. A 0 leaves its
// parameter out of the request; sort 1 gives "sort=recent" and range 2 gives "date_range=month".
void TestSearchViewModel::query_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("expected"); // the query the site received, keys sorted

    QTest::newRow("defaults left out, blanks and tabs trimmed")
        << " \triff \t" << 0 << 0 << 0 << "limit=20&q=riff";
    // Only the space at the end goes: trimming stops at the first line break from either side.
    QTest::newRow("line breaks kept") << "\nriff\n " << 0 << 0 << 0 << "limit=20&q=\nriff\n";
    // The expected text is the decoded value, so the "&" must reach the site inside q and not
    // start a parameter "co".
    QTest::newRow("encoded as typed") << "AC+DC & co=1" << 0 << 0 << 0 << "limit=20&q=AC+DC & co=1";
    QTest::newRow("Vaza Var, Newest, Past Month")
        << "riff" << 2 << 1 << 2 << "date_range=month&limit=20&q=riff&sort=recent&type=vazavar";
    QTest::newRow("Episodes, Popular, Past Year")
        << "riff" << 1 << 2 << 3 << "date_range=year&limit=20&q=riff&sort=popular&type=episodes";
}

void TestSearchViewModel::query()
{
    QFETCH(QString, typed);
    QFETCH(int, tab);
    QFETCH(int, sort);
    QFETCH(int, range);
    QFETCH(QString, expected);
    auto model = makeModel();
    model->setSearchTab(SearchTab(tab));
    model->setSortOption(SearchSort(sort));
    model->setDateRange(SearchDateRange(range));
    QCOMPARE(searches().size(), 0); // options with a blank query search nothing
    model->setQuery(typed);
    m_clock->advance(400);
    QTRY_COMPARE(searches().size(), 1);
    QStringList pairs;
    const auto q = searches().first().query; // a copy: the list of searches is a temporary
    for (auto it = q.begin(); it != q.end(); ++it)
        pairs << it.key() + "=" + it.value();
    QCOMPARE(pairs.join("&"), expected);
    QVERIFY(searches().first().header("Authorization").isEmpty());
}

void TestSearchViewModel::debounce()
{
    auto model = makeModel();
    model->setQuery("i");
    m_clock->advance(300);
    model->setQuery("ir");
    // Typing "ir" restarts the wait: 699 ms have now passed since "i" but only 399 since "ir", so
    // nothing is sent until the next millisecond makes it 400.
    m_clock->advance(399);
    Quiet::watch();
    QCOMPARE(searches().size(), 0);
    QCOMPARE(model->displayState(), SearchViewModel::Prompt);
    m_clock->advance(1);
    QTRY_COMPARE(searches().size(), 1);
    QCOMPARE(searches().first().query.value("q"), "ir");
    QTRY_COMPARE(model->displayState(), SearchViewModel::Results);

    // A blank query cancels the wait and changes nothing.
    model->setQuery("iro");
    model->setQuery("  \t");
    m_clock->advance(1000);
    Quiet::watch();
    QCOMPARE(searches().size(), 1);
    QCOMPARE(model->displayState(), SearchViewModel::Results);
    QCOMPARE(model->episodeCount(), 1);
}

void TestSearchViewModel::returnAndOptions()
{
    auto model = makeModel();
    model->setQuery("fog");
    // Return searches at once and leaves the wait to search again.
    model->submit();
    QTRY_COMPARE(searches().size(), 1);
    m_clock->advance(400);
    QTRY_COMPARE(searches().size(), 2);

    // An option change searches at once and ends a pending wait.
    model->setQuery("fogs");
    model->setSortOption(SearchSort::recent);
    QTRY_COMPARE(searches().size(), 3);
    QCOMPARE(searches().last().query.value("sort"), "recent");
    // The count went from 2 to 3 with the option change; a wait for "fogs" left running would make
    // it 4 here.
    m_clock->advance(1000);
    Quiet::watch();
    QCOMPARE(searches().size(), 3);
}

void TestSearchViewModel::states()
{
    m_replies.insert("band", FakeReply::json(kBandOnly));
    auto model = makeModel();
    QCOMPARE(model->displayState(), SearchViewModel::Prompt);
    model->setQuery("band ");
    model->submit();
    QCOMPARE(model->displayState(), SearchViewModel::Searching);
    QTRY_COMPARE(model->displayState(), SearchViewModel::NoResults);
    // The band alone is no result; the text quotes the query as typed.
    QVERIFY(model->hasFeaturedBand());
    QCOMPARE(model->bandEpisodesText(), "3 episodes");
    QCOMPARE(model->bandImageUrl(), QUrl());
    QCOMPARE(model->noResultsText(), "No results for \"band \"");
    // Deleting the query by keyboard keeps the outcome.
    model->setQuery("");
    QCOMPARE(model->displayState(), SearchViewModel::NoResults);
    QCOMPARE(model->noResultsText(), "No results for \"\"");

    model->setQuery("fog");
    model->submit();
    QTRY_COMPARE(model->displayState(), SearchViewModel::Results);
    QCOMPARE(model->bandImageUrl(), QUrl("https://velmora.example/b.jpg"));
    QCOMPARE(model->episodeCount(), 1); // the entries held, not the reply's total of 31
    QVERIFY(model->showsEpisodes() && model->showsTopics());
    QCOMPARE(model->topics().first().id, 7);
    // The row's counts as text, with every digit a double would round.
    const SearchTopicRow topic = model->property("topics").value<QList<SearchTopicRow>>().constFirst();
    QCOMPARE(topic.commentCount, "9223372036854775807");
    QCOMPARE(topic.voteScore, "-9223372036854775808");
    // The tab filters what is held; with a blank query nothing is sent.
    model->setQuery("");
    const int sent = searches().size();
    model->setSearchTab(SearchTab::vazavar);
    QVERIFY(!model->showsEpisodes() && model->showsTopics());
    model->setSearchTab(SearchTab::episodes);
    QVERIFY(model->showsEpisodes() && !model->showsTopics());
    QCOMPARE(model->displayState(), SearchViewModel::Results);
    QCOMPARE(searches().size(), sent);
}

void TestSearchViewModel::failureKeepsTheBand()
{
    // This reply is valid JSON with status 200 but lacks "vazavar_topics", so it fails in
    // decoding, while "down" fails by its 503 status.
    m_replies.insert("broken", FakeReply::json(R"({"episodes":{"results":[],"total":0}})"));
    m_replies.insert("down", FakeReply::json(R"({"error":"busy"})", 503));
    auto model = makeModel();
    model->setQuery("fog");
    model->submit();
    QTRY_COMPARE(model->displayState(), SearchViewModel::Results);
    for (const QString query : {"broken", "down"}) {
        model->setQuery(query);
        model->submit();
        QTRY_COMPARE(model->displayState(), SearchViewModel::Failed);
        QVERIFY(!model->errorMessage().value_or("").isEmpty());
        QCOMPARE(model->episodeCount(), 0);
        QVERIFY(model->topics().isEmpty());
        // The band comes from the "fog" search and outlives both failures, while episodes and
        // topics are emptied.
        QVERIFY(model->hasFeaturedBand());
        QCOMPARE(model->query(), query);
    }
    // "Retry" with a blank query does nothing; the error stays.
    const QString error = *model->errorMessage();
    model->setQuery(" ");
    model->retry();
    Quiet::watch();
    QCOMPARE(searches().size(), 3);
    QCOMPARE(model->errorMessage(), error);
    // With its entry gone, "down" is answered by m_default, so the same query now succeeds.
    m_replies.remove("down");
    model->setQuery("down");
    model->retry();
    QTRY_COMPARE(model->displayState(), SearchViewModel::Results);
}

void TestSearchViewModel::superseded()
{
    // Held replies stay at the site until releaseHeld(), so both searches are open at once. Were
    // the older one applied last, its empty lists would give NoResults.
    m_replies.insert("slow", FakeReply::json(kBandOnly).held());
    m_replies.insert("fast", FakeReply::json(kEpisodeAndTopic).held());
    auto model = makeModel();
    model->setQuery("slow");
    model->submit();
    QTRY_COMPARE(searches().size(), 1);
    model->setQuery("fast");
    model->submit();
    QTRY_COMPARE(searches().size(), 2);
    // Both replies arrive; only the newer one applies, and "Searching..." lasts until it does.
    QSignalSpy changed(model.get(), &SearchViewModel::stateChanged);
    m_site->releaseHeld();
    QTRY_COMPARE(model->displayState(), SearchViewModel::Results);
    QCOMPARE(model->episodeCount(), 1);
    // The spy starts after the second submit(), so it sees just the step from Searching to
    // Results. A second signal would mean the older reply had changed the state too.
    QCOMPARE(changed.size(), 1);
}

void TestSearchViewModel::clearWhileSearching()
{
    m_replies.insert("fog", FakeReply::json(kEpisodeAndTopic).held());
    auto model = makeModel();
    model->setQuery("fog");
    model->submit();
    QTRY_COMPARE(searches().size(), 1);
    // clear() empties the text but lets the running search finish, so the state turns to Prompt
    // only once the reply is in. Emptying the text with setQuery("") after a search keeps the
    // outcome on screen instead, as states() shows.
    model->clear();
    QCOMPARE(model->query(), "");
    QCOMPARE(model->displayState(), SearchViewModel::Searching);
    m_site->releaseHeld();
    QTRY_COMPARE(model->displayState(), SearchViewModel::Prompt);
    // The reply is held but not shown.
    QCOMPARE(model->episodeCount(), 1);
}

void TestSearchViewModel::selections()
{
    auto model = makeModel();
    model->setQuery("fog");
    model->submit();
    QTRY_COMPARE(model->displayState(), SearchViewModel::Results);
    QSignalSpy video(model.get(), &SearchViewModel::videoSelected);
    QSignalSpy topic(model.get(), &SearchViewModel::topicSelected);
    QSignalSpy band(model.get(), &SearchViewModel::bandSelected);
    model->selectEpisode(0);
    model->selectTopic(0);
    model->selectBand();
    // With one episode and one topic held, 1 is just past the end and -1 before the start. Both
    // must be ignored, so each spy keeps a single entry.
    model->selectEpisode(1);
    model->selectTopic(-1);
    QCOMPARE(video.size(), 1);
    QCOMPARE(video.first().first().value<Video>().id, "vid001");
    QCOMPARE(topic, (QList<QVariantList>{{qint64(7)}}));
    QCOMPARE(band, (QList<QVariantList>{{QString("iron-fog")}}));
}

QTEST_MAIN(TestSearchViewModel)
#include "tst_searchviewmodel.moc"
