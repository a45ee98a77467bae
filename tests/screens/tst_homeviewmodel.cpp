/*
 * Runs a HomeViewModel against a fake site and checks which page it presents, the rows and texts
 * of its sections, the requests it sends and the signals it emits. Before each test a new site,
 * session, clock and watch history are set up with good replies for all five feeds, and a test
 * then replaces or holds the replies it cares about. Builders in the unnamed namespace produce the
 * JSON bodies, and the expected values in the tests are derived from those bodies, so the two must
 * change together. A typical test builds a model, lets it load until isLoading() turns false, and
 * then compares its state. Held replies freeze a load halfway, which makes the states in between
 * observable.
 */
#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "FakeSite.h"
#include "HomeFeedResponses.h"
#include "HomeViewModel.h"
#include "SessionFixture.h"
#include "SidebarTab.h"
#include "WatchHistoryStore.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

Q_DECLARE_METATYPE(QueryItems)

namespace {

// The fixture's history store, the test that writes entries by hand and the store opened to
// imitate a restart all have to use this same key.
const QString kHistoryKey = QStringLiteral("home_test_history");
// Site paths in thumbnails resolve against this base and copied episode links begin with it, so
// the expected addresses in the tests repeat it.
const QUrl kSiteBase(QStringLiteral("https://velmora.example"));

QByteArray bytes(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// `count` episodes, ep1 newest; `total` is written as given (undefined: no key).
QByteArray episodesBody(int count, const QJsonValue &total = QJsonValue::Undefined)
{
    QJsonArray videos;
    for (int i = 1; i <= count; ++i)
        videos.append(QJsonObject{{"id", QString("ep%1").arg(i)}, {"title", QString("Episode %1").arg(i)}});
    QJsonObject o{{"videos", videos}};
    // Null is not undefined: a null total is written as "total":null, while an undefined one
    // leaves the key out. The statistics test relies on telling these two apart.
    if (!total.isUndefined())
        o.insert("total", total);
    return bytes(o);
}

QByteArray trendingBody()
{
    // The three thumbnails are a site path, an address whose scheme is not a web one, and none at
    // all. Only the first should come out as a picture.
    const QJsonArray episodes{
        QJsonObject{{"id", "t1"}, {"title", "Hot"}, {"thumbnail", "/uploads/t1.jpg"}, {"fires", 90}},
        QJsonObject{
            {"id", "t2"}, {"title", "Script"}, {"thumbnail", "httpx://img.example/2.jpg"}, {"fires", 40}},
        QJsonObject{{"id", "t3"}, {"title", "Bare"}, {"fires", 7}}};
    return bytes({{"episodes", episodes}});
}

// There are five topics, with ids 100 to 104, whatever `total` says, so a test can tell the
// reported total from the number of topics loaded.
QByteArray topicsBody(int total)
{
    QJsonArray topics;
    // Display name and handle of each topic's author; undefined: no key.
    const QJsonValue none(QJsonValue::Undefined);
    // In order the pairs are both names, handle only, neither, an empty display name beside a
    // handle, and display name only. The fourth shows that an empty name counts as present and
    // does not fall back to "x".
    const QList<std::pair<QJsonValue, QJsonValue>> names{
        {"Mara", "riff"}, {none, "theo"}, {none, none}, {"", "x"}, {"Ivy", none}};
    for (int i = 0; i < 5; ++i) {
        QJsonObject t{{"id", 100 + i},
                      {"uid", "u"},
                      {"title", QString("Topic %1").arg(i)},
                      {"created_at", "2026-05-01 10:00:00"}};
        // An undefined value must leave the key out, because an empty string is a different case
        // for the author name.
        if (!names[i].first.isUndefined())
            t.insert("display_name", names[i].first);
        if (!names[i].second.isUndefined())
            t.insert("handle", names[i].second);
        if (i == 0)
            t.insert("category", "episodes");
        // The first two carry counts at the ends of the 64-bit range.
        if (i == 0) {
            // A double has 53 bits of precision and cannot hold 9223372036854775807 exactly, so a
            // count that passes through one would show up as a wrong digit in the row text.
            t.insert("comment_count", std::numeric_limits<qint64>::max());
            t.insert("vote_score", std::numeric_limits<qint64>::min());
        } else if (i == 1) {
            t.insert("comment_count", 3);
            t.insert("vote_score", std::numeric_limits<qint64>::max());
        }
        topics.append(t);
    }
    return bytes({{"topics", topics}, {"page", 1}, {"pages", 9}, {"total", total}});
}

QByteArray photosBody()
{
    // Thumbnails: a site path, none, an empty one, a full address, then two more site paths.
    const QJsonValue thumbs[] = {"/uploads/1_thumb.jpg",      QJsonValue::Undefined,  "",
                                 "https://img.example/4.jpg", "/uploads/5_thumb.jpg", "/uploads/6_thumb.jpg"};
    QJsonArray photos;
    for (int id = 1; id <= 6; ++id) {
        QJsonObject photo{{"id", id}, {"uid", "u"}};
        // Ids start at 1 and the array at 0: photo 2 gets no key at all and photo 3 gets an empty
        // string. Both are expected to be left out of the photo rows.
        if (!thumbs[id - 1].isUndefined())
            photo.insert("thumbUrl", thumbs[id - 1]);
        photos.append(photo);
    }
    return bytes({{"photos", photos}});
}

QByteArray feedBody()
{
    // "Topic" with a capital checks that types are matched exactly. It sits fifth, the last row
    // shown, while "follow" and the second "like" lie beyond the five rows.
    const char *const types[] = {"topic", "comment", "photo", "like", "Topic", "follow", "like"};
    QJsonArray items;
    for (int i = 0; i < 7; ++i)
        items.append(QJsonObject{{"id", 900 + i},
                                 {"type", types[i]},
                                 {"actor_name", QString("Member %1").arg(i)},
                                 {"summary", QString("Did %1").arg(i)},
                                 {"time_ago", QString("%1m ago").arg(i)}});
    return bytes({{"items", items}});
}

// Collects one named value from every row, so a single comparison checks the number of rows and
// their order as well as the values.
QVariantList column(const HomeSectionModel *model, const QString &name)
{
    QVariantList out;
    for (int row = 0; row < model->count(); ++row)
        out.append(model->value(row, name));
    return out;
}

QStringList recentIds(const HomeViewModel &model)
{
    QStringList ids;
    for (const Video &v : model.recentEpisodes()->videos())
        ids.append(v.id);
    return ids;
}

} // namespace

// Qt Test runs each private slot as a test, once per row of its _data slot where there is one,
// with init() before and cleanup() after each run. No state should pass from one run to the next
// except the settings directory and the application names.
class TestHomeViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void requests_data();
    void requests();
    void dashboardAsSoonAsEpisodesArrive();
    void errorViewAfterEveryFeedEnded_data();
    void errorViewAfterEveryFeedEnded();
    void failedFeedsKeepWhatTheyHad();
    void columnsAndRecentRange_data();
    void columnsAndRecentRange();
    void statistics_data();
    void statistics();
    void sectionRows();
    void hero_data();
    void hero();
    void progressBarWidths_data();
    void progressBarWidths();
    void followingFollowsTheMember();
    void continueWatchingAndClear();
    void selections();
    void repliesAfterTheScreenHasGone();

private:
    std::unique_ptr<HomeViewModel> makeModel();
    void signIn();
    void loadAndWait(HomeViewModel &model);
    // Sets the standing reply for a path below /api/, replacing the one from init(). It is used
    // for every request that finds no queued reply waiting.
    void setFeed(const QString &path, FakeReply reply)
    {
        m_f->site.setReply("GET", "/api/" + path, std::move(reply));
    }
    void holdFeeds(const QStringList &paths);

    // Holds the settings files of the whole run, so the tests do not touch the user's own; the
    // directory is removed with the test object.
    QTemporaryDir m_config;
    // Owns the clock that m_history points to, so it is declared first and therefore destroyed
    // last.
    std::unique_ptr<SessionFixture> m_f;
    std::unique_ptr<WatchHistoryStore> m_history;
};

void TestHomeViewModel::initTestCase()
{
    // QSettings reads XDG_CONFIG_HOME once, at first use.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // A QSettings built without arguments, as in init(), takes its location from these two names,
    // so they must be set before the first one is created.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmoraHomeTest"));
}

void TestHomeViewModel::init()
{
    // The key has to be cleared before the store is created below, or entries left by an earlier
    // test would be loaded into it.
    QSettings().remove(kHistoryKey);
    m_f = std::make_unique<SessionFixture>(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    // A failed check in init() makes Qt Test skip the test function itself, so no test runs
    // against a site that did not start.
    QVERIFY(m_f->started);
    setFeed("videos.php", FakeReply::json(episodesBody(25)));
    setFeed("trending.php", FakeReply::json(trendingBody()));
    setFeed("vazavar/topics.php", FakeReply::json(topicsBody(0)));
    setFeed("photos.php", FakeReply::json(photosBody()));
    // Answers by the request's header instead of a fixed body, so a feed request without the token
    // fails with 401 just as it would for a signed-out visitor.
    m_f->site.setHandler("GET", "/api/feed.php", [](const RecordedRequest &r) {
        return r.hasHeader("Authorization")
                   ? FakeReply::json(feedBody())
                   : FakeReply::json(R"({"ok":false,"error":"Sign in required"})", 401);
    });
    m_f->site.setReply("GET", "/api/vazavar/user-profile.php",
                       FakeReply::json(R"({"profile":{"uid":"x","follower_count":0,"following_count":0,
                         "badges":[]}})"));
    m_history = std::make_unique<WatchHistoryStore>(kHistoryKey, &m_f->clock);
}

void TestHomeViewModel::cleanup()
{
    // The store keeps a pointer to the fixture's clock and has to go before the fixture does.
    m_history.reset();
    m_f.reset();
}

std::unique_ptr<HomeViewModel> TestHomeViewModel::makeModel()
{
    // The model receives plain pointers and owns none of these objects. In the tests it is a local
    // or is retired before the end, so it is gone by the time cleanup() destroys them.
    auto model = std::make_unique<HomeViewModel>(HomeViewModel::Dependencies{
        m_f->client.get(), m_f->store.get(), m_history.get(), nullptr, kSiteBase});
    // Each section gets a tester that checks the item model's rules on every change and reports a
    // breach as a test failure. The testers are children of the model and are deleted with it.
    for (QAbstractItemModel *section : std::initializer_list<QAbstractItemModel *>{
             model->continueWatching(), model->recentEpisodes(), model->trending(), model->topics(),
             model->activity(), model->photos()})
        new QAbstractItemModelTester(section, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model.get());
    return model;
}

// A failed check in here returns only from this helper, which is why callers test
// currentTestFailed() before they go on.
void TestHomeViewModel::signIn()
{
    const std::exception_ptr error = m_f->session.signIn(*m_f->store, QStringLiteral("google"));
    // A null exception pointer means success, so the description is asked for only when there is
    // an error to describe.
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(m_f->store->isSignedIn());
}

void TestHomeViewModel::loadAndWait(HomeViewModel &model)
{
    // Loading must be reported as soon as appear() returns, before the event loop has run. Without
    // that check the wait below could pass at once on a load that never began.
    model.appear();
    QVERIFY(model.isLoading());
    QTRY_VERIFY(!model.isLoading());
}

// Queues one held reply per path, used once and ahead of the standing reply; a later request for
// the same path gets the standing one again. The bodies equal the defaults from init(), and a path
// not in the table would get an empty body.
void TestHomeViewModel::holdFeeds(const QStringList &paths)
{
    const QHash<QString, QByteArray> bodies{{"videos.php", episodesBody(25)},
                                            {"trending.php", trendingBody()},
                                            {"vazavar/topics.php", topicsBody(0)},
                                            {"photos.php", photosBody()},
                                            {"feed.php", feedBody()}};
    for (const QString &path : paths)
        m_f->site.queueReply("GET", "/api/" + path, FakeReply::json(bodies.value(path)).held());
}

void TestHomeViewModel::requests_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed out") << false;
    QTest::newRow("signed in") << true;
}

void TestHomeViewModel::requests()
{
    QFETCH(bool, signedIn);
    if (signedIn) {
        signIn();
        if (QTest::currentTestFailed())
            return;
    }
    // Signing in may send requests of its own, so the record is emptied to leave only those of the
    // load being counted.
    m_f->site.clearRequests();
    auto model = makeModel();
    loadAndWait(*model);

    // The queries are compared whole, so an added, missing or changed parameter fails the test.
    const QList<std::pair<QString, QueryItems>> expected{
        {"/api/videos.php", {{"page", "1"}, {"limit", "25"}}},
        {"/api/trending.php", {}},
        {"/api/vazavar/topics.php", {{"page", "1"}, {"limit", "5"}}},
        {"/api/photos.php", {{"page", "1"}, {"limit", "6"}}},
        {"/api/feed.php", {{"limit", "5"}}},
    };
    for (const auto &[path, query] : expected) {
        const QList<RecordedRequest> sent = m_f->site.requests("GET", path);
        const bool wanted = signedIn || path != "/api/feed.php";
        // A signed-out load must not ask for the member's feed at all, rather than ask and be
        // refused.
        QCOMPARE(sent.size(), wanted ? 1 : 0);
        if (!wanted)
            continue;
        QCOMPARE(sent.first().query, query);
        // Only the member's own feed carries the token.
        QCOMPARE(sent.first().hasHeader("Authorization"), path == "/api/feed.php");
    }
    // The fake site ignores limit=5 and sends seven items. The feed keeps all seven; the cut to
    // five happens in the rows, which sectionRows() checks.
    QCOMPARE(model->activityFeed().size(), signedIn ? 7 : 0);
    QCOMPARE(model->showsFollowing(), signedIn);
}

void TestHomeViewModel::dashboardAsSoonAsEpisodesArrive()
{
    // Videos are left free to answer, and the member's feed is not requested while signed out, so
    // these three are all that keeps the load open.
    holdFeeds({"trending.php", "vazavar/topics.php", "photos.php"});
    auto model = makeModel();
    QSignalSpy presentation(model.get(), &HomeViewModel::presentationChanged);
    model->appear();
    // No reply can have been handled yet, since the event loop has not run since appear().
    QCOMPARE(model->presentation(), HomeViewModel::Loading);
    QTRY_COMPARE(model->presentation(), HomeViewModel::Dashboard);
    QVERIFY(model->isLoading());
    // Only the hero can show, because the lists behind the other sections are still empty.
    QVERIFY(model->showsHero() && !model->showsTrending() && !model->showsTopics() && !model->showsPhotos());

    // The feature pages come first and take the dashboard's place; the load goes on beneath them.
    model->setShowNewReleases(true);
    QCOMPARE(model->presentation(), HomeViewModel::NewReleases);
    // With both flags set the concert guide wins. Clearing it later brings back the new releases,
    // not the dashboard, which shows that the first flag was kept.
    model->setShowConcertGuide(true);
    QCOMPARE(model->presentation(), HomeViewModel::ConcertGuide);
    // Waits until all three requests have reached the site, so that the single release covers
    // every one of them.
    QTRY_COMPARE(m_f->site.heldCount(), 3);
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->presentation(), HomeViewModel::ConcertGuide);
    model->setShowConcertGuide(false);
    QCOMPARE(model->presentation(), HomeViewModel::NewReleases);
    model->setShowNewReleases(false);
    QCOMPARE(model->presentation(), HomeViewModel::Dashboard);
    QVERIFY(model->showsTrending() && model->showsTopics() && model->showsPhotos());
    // Opening and closing the feature pages must not start another load.
    QCOMPARE(m_f->site.requestCount("GET", "/api/videos.php"), 1);
    QCOMPARE(model->title(), "Velmora");
}

void TestHomeViewModel::errorViewAfterEveryFeedEnded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("server error") << QByteArray(R"({"ok":false})") << 500 << "Server error (500)";
    QTest::newRow("forbidden") << QByteArray("{}") << 403 << "Access denied";
    // The status is 200 and the JSON is valid, but the episode has only an id. The expected
    // message comes from running the same decoding here, so the row does not depend on the wording
    // of the error.
    const QByteArray undecodable = R"({"videos":[{"id":"a"}],"total":3})";
    QString decodeText;
    try {
        decodeJson<EpisodesHomeFullResponse>(undecodable);
    } catch (...) {
        decodeText = errorDescription(std::current_exception());
    }
    // Should this body ever become decodable, no exception is thrown and the text stays empty,
    // which would leave the row testing nothing.
    QVERIFY(!decodeText.isEmpty());
    QTest::newRow("does not decode") << undecodable << 200 << decodeText;
}

void TestHomeViewModel::errorViewAfterEveryFeedEnded()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    setFeed("videos.php", FakeReply::json(body, status));
    // Photos are held so that the load stays open after the episode request has failed.
    holdFeeds({"photos.php"});
    auto model = makeModel();
    model->appear();
    // The message is set as soon as the episodes fail, but the error view waits for the other
    // feeds to end.
    QTRY_COMPARE(model->errorMessage(), message);
    // Still loading the photos: no error view yet.
    QCOMPARE(model->presentation(), HomeViewModel::Loading);
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.releaseHeld();
    QTRY_COMPARE(model->presentation(), HomeViewModel::Error);
    QVERIFY(model->showsTrending()); // the other feeds still landed

    // "Retry": "Loading..." at once, the message gone as the new episode request starts.
    holdFeeds({"videos.php"});
    // The queued good reply serves this retry only. The failing reply set at the start is still
    // the standing one, and the second retry below runs into it.
    model->retry();
    QCOMPARE(model->presentation(), HomeViewModel::Loading);
    // Checked without running the event loop, so retry() itself has to clear the old message.
    QVERIFY(!model->errorMessage());
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->presentation(), HomeViewModel::Dashboard);
    QCOMPARE(model->latestEpisodes().size(), 25);

    // Failing again with episodes on screen: the dashboard stays.
    model->retry();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->errorMessage(), message);
    QCOMPARE(model->presentation(), HomeViewModel::Dashboard);
}

void TestHomeViewModel::failedFeedsKeepWhatTheyHad()
{
    signIn();
    if (QTest::currentTestFailed())
        return;
    auto model = makeModel();
    loadAndWait(*model);
    QCOMPARE(model->trendingEpisodes().size(), 3);

    // Each of the four feeds fails in its own way: an error status, a body that does not decode, a
    // 200 reply that reports ok as false, and a dropped connection.
    setFeed("trending.php", FakeReply::json("{}", 503));
    setFeed("vazavar/topics.php", FakeReply::json(R"({"topics":[],"page":1,"total":0})")); // no "pages"
    setFeed("photos.php", FakeReply::json(R"({"ok":false,"error":"Down"})"));
    setFeed("feed.php", FakeReply::json("").dropped());
    // The episodes do succeed, with two instead of 25, which proves that the second load was
    // applied while the other lists stayed as they were.
    setFeed("videos.php", FakeReply::json(episodesBody(2)));
    loadAndWait(*model);
    QCOMPARE(model->latestEpisodes().size(), 2);
    QCOMPARE(model->trendingEpisodes().size(), 3);
    QCOMPARE(model->recentTopics().size(), 5);
    QCOMPARE(model->latestPhotos().size(), 6);
    QCOMPARE(model->activityFeed().size(), 7);
    // Only a failed episode request sets the message; failures of the other feeds leave it empty.
    QVERIFY(!model->errorMessage());
    QCOMPARE(model->presentation(), HomeViewModel::Dashboard);
}

void TestHomeViewModel::columnsAndRecentRange_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("recent");

    // The hero takes ep1, and the grid fills two rows from ep2 on. Two columns give 2 x 2 = 4
    // episodes, ep2 to ep5, and four columns give eight, ep2 to ep9, or fewer if fewer were
    // loaded.
    QTest::newRow("528: two columns") << 528.0 << 25 << 2 << QStringList{"ep2", "ep3", "ep4", "ep5"};
    QTest::newRow("527: one column") << 527.0 << 25 << 1 << QStringList{"ep2", "ep3"};
    QTest::newRow("narrower than a card") << 100.0 << 25 << 1 << QStringList{"ep2", "ep3"};
    QTest::newRow("four columns") << 1008.0 << 25 << 4
                                  << QStringList{"ep2", "ep3", "ep4", "ep5", "ep6", "ep7", "ep8", "ep9"};
    QTest::newRow("fewer than two rows") << 1008.0 << 4 << 4 << QStringList{"ep2", "ep3", "ep4"};
    QTest::newRow("one episode: hero only") << 528.0 << 1 << 2 << QStringList{};
    QTest::newRow("none") << 528.0 << 0 << 2 << QStringList{};
}

void TestHomeViewModel::columnsAndRecentRange()
{
    QFETCH(double, width);
    QFETCH(int, loaded);
    QFETCH(int, columns);
    QFETCH(QStringList, recent);
    setFeed("videos.php", FakeReply::json(episodesBody(loaded)));
    auto model = makeModel();
    model->setContentWidth(width);
    QCOMPARE(model->columns(), columns);
    loadAndWait(*model);
    QCOMPARE(recentIds(*model), recent);
    QCOMPARE(model->showsRecentEpisodes(), !recent.isEmpty());
    QCOMPARE(model->showsHero(), loaded > 0);
    // Holds for zero episodes too: an empty but successful reply leads to the dashboard, not to
    // the error view.
    QCOMPARE(model->presentation(), HomeViewModel::Dashboard);

    // The grid follows the width without a reload.
    QSignalSpy columnsChanged(model.get(), &HomeViewModel::columnsChanged);
    model->setContentWidth(288);
    QCOMPARE(model->columns(), 1);
    // The signal is expected only when the number really changes, so the rows that already had one
    // column must stay silent.
    QCOMPARE(columnsChanged.size(), columns == 1 ? 0 : 1);
    // One column of two rows leaves two episodes at most; mid() returns fewer when the list is
    // shorter, as in the rows with no recent episodes.
    QCOMPARE(recentIds(*model), recent.mid(0, 2));
    QCOMPARE(m_f->site.requestCount("GET", "/api/videos.php"), 1);
}

void TestHomeViewModel::statistics_data()
{
    QTest::addColumn<QJsonValue>("episodeTotal");
    QTest::addColumn<int>("topicTotal");
    QTest::addColumn<bool>("feedsFail");
    QTest::addColumn<QStringList>("figures");

    // A figure is the site's total when that is above zero, and otherwise the number loaded
    // followed by "+". The photo reply never carries a total, so six photos read "6+" and stay so
    // when the other figures are exact.
    QTest::newRow("no totals") << QJsonValue(QJsonValue::Undefined) << 0 << false
                               << QStringList{"25+", "6+", "5+"};
    QTest::newRow("null episode total")
        << QJsonValue(QJsonValue::Null) << 0 << false << QStringList{"25+", "6+", "5+"};
    QTest::newRow("totals") << QJsonValue(1234) << 42 << false << QStringList{"1234", "6+", "42"};
    QTest::newRow("a total of one") << QJsonValue(1) << 1 << false << QStringList{"1", "6+", "1"};
    QTest::newRow("nothing loaded") << QJsonValue(QJsonValue::Undefined) << 0 << true
                                    << QStringList{"0+", "0+", "0+"};
}

void TestHomeViewModel::statistics()
{
    QFETCH(QJsonValue, episodeTotal);
    QFETCH(int, topicTotal);
    QFETCH(bool, feedsFail);
    QFETCH(QStringList, figures);
    setFeed("videos.php", FakeReply::json(episodesBody(25, episodeTotal)));
    setFeed("vazavar/topics.php", FakeReply::json(topicsBody(topicTotal)));
    // Replaces the replies set just above, so with this flag the totals play no part.
    if (feedsFail)
        for (const char *path : {"videos.php", "vazavar/topics.php", "photos.php"})
            setFeed(path, FakeReply::json("{}", 500));
    auto model = makeModel();
    loadAndWait(*model);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into separate macro arguments.
    QCOMPARE((QStringList{model->episodesFigure(), model->photosFigure(), model->topicsFigure()}), figures);
}

void TestHomeViewModel::sectionRows()
{
    signIn();
    if (QTest::currentTestFailed())
        return;
    auto model = makeModel();
    loadAndWait(*model);

    // Pictures only from web addresses; a trending item without one starts with its title.
    QCOMPARE(column(model->trending(), "thumbnail"),
             (QVariantList{QUrl("https://velmora.example/uploads/t1.jpg"), QUrl(), QUrl()}));
    QCOMPARE(column(model->trending(), "firesText"), (QVariantList{"90", "40", "7"}));

    // Photos without a usable thumbnail take no room.
    QCOMPARE(column(model->photos(), "photoId"), (QVariantList{1, 4, 5, 6}));
    // Row 1 is photo 4, because photos 2 and 3 take no row. Rows and ids do not line up after the
    // first.
    QCOMPARE(model->photos()->value(1, "thumbnail"), QUrl("https://img.example/4.jpg"));

    // Display name, else handle, else "Anonymous"; an empty name stays blank.
    QCOMPARE(column(model->topics(), "authorName"), (QVariantList{"Mara", "theo", "Anonymous", "", "Ivy"}));
    // A topic without a category gives an empty string in its row.
    QCOMPARE(column(model->topics(), "category"), (QVariantList{"episodes", "", "", "", ""}));
    // Every row but the last has a divider.
    QCOMPARE(column(model->topics(), "hasDivider"), (QVariantList{true, true, true, true, false}));
    // Counts as text with every digit, which a double would round.
    QCOMPARE(column(model->topics(), "commentCountText"),
             (QVariantList{"9223372036854775807", "3", "0", "0", "0"}));
    QCOMPARE(column(model->topics(), "voteScoreText"),
             (QVariantList{"-9223372036854775808", "9223372036854775807", "0", "0", "0"}));

    // Seven items: five rows, four dividers; the symbol by the exact type.
    QCOMPARE(column(model->activity(), "itemId"), (QVariantList{900, 901, 902, 903, 904}));
    QCOMPARE(column(model->activity(), "hasDivider"), (QVariantList{true, true, true, true, false}));
    // The fifth item is "Topic", which does not match "topic" and so falls back to the circle.
    QCOMPARE(column(model->activity(), "symbol"),
             (QVariantList{"text.bubble", "bubble.right", "photo", "flame", "circle"}));
    QCOMPARE(column(model->activity(), "timeAgo").at(2), "2m ago");
    // The "follow" item is sixth and has no row, so its symbol is checked through the function
    // directly.
    QCOMPARE(HomeViewModel::activitySymbol("follow"), "circle");
}

void TestHomeViewModel::hero_data()
{
    QTest::addColumn<QByteArray>("episode");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QUrl>("thumbnail");
    QTest::addColumn<QString>("views");
    QTest::addColumn<QString>("fires");

    // Views are formatted by QLocale, so the expected text is built the same way and holds under
    // any locale. Fires are plain digits.
    QTest::newRow("full") << QByteArray(R"({"id":"a","title":"Doom Night","description":"Riffs",
        "thumbnail":"/uploads/a.jpg","viewCount":1234567,"site_like_count":1234})")
                          << "Riffs" << QUrl("https://velmora.example/uploads/a.jpg")
                          << QLocale().toString(1234567) + " views"
                          << "1234 fires";
    QTest::newRow("bare") << QByteArray(R"({"id":"a","title":"Doom Night"})") << "" << QUrl() << "0 views"
                          << "0 fires";
    QTest::newRow("not a web picture")
        << QByteArray(R"({"id":"a","title":"Doom Night","thumbnail":"httpx://img.example/a.jpg"})") << ""
        << QUrl() << "0 views"
        << "0 fires";
}

void TestHomeViewModel::hero()
{
    QFETCH(QByteArray, episode);
    QFETCH(QString, description);
    QFETCH(QUrl, thumbnail);
    QFETCH(QString, views);
    QFETCH(QString, fires);
    // The episode under test is the only one, hence the newest and the hero.
    setFeed("videos.php", FakeReply::json(R"({"videos":[)" + episode + "]}"));
    auto model = makeModel();
    loadAndWait(*model);
    QVERIFY(model->showsHero());
    QCOMPARE(model->heroTitle(), "Doom Night");
    QCOMPARE(model->heroDescription(), description);
    QCOMPARE(model->heroThumbnail(), thumbnail);
    QCOMPARE(model->heroViewsText(), views);
    QCOMPARE(model->heroFiresText(), fires);
    QCOMPARE(model->heroAccessibleName(), "Latest episode: Doom Night");
}

void TestHomeViewModel::progressBarWidths_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("width");
    // The width is the picture's width times the progress, held at zero from below but not limited
    // above: 180 x 0.5 = 90, and 180 x 1.5 = 270.
    QTest::newRow("none at 0") << 0.0 << 0.0;
    QTest::newRow("none below 0") << -0.3 << 0.0;
    QTest::newRow("half") << 0.5 << 90.0;
    QTest::newRow("whole") << 1.0 << 180.0;
    QTest::newRow("beyond the picture, clipped by it") << 1.5 << 270.0;
}

void TestHomeViewModel::progressBarWidths()
{
    QFETCH(double, progress);
    QFETCH(double, width);
    QCOMPARE(HomeViewModel::progressBarWidth(180, progress), width);
}

void TestHomeViewModel::followingFollowsTheMember()
{
    signIn();
    if (QTest::currentTestFailed())
        return;
    auto model = makeModel();
    loadAndWait(*model);
    QVERIFY(model->showsFollowing());

    // Signing out hides the section at once and forgets that member's activity.
    m_f->store->signOut();
    QTRY_VERIFY(!m_f->store->isSignedIn());
    QVERIFY(!model->showsFollowing());
    QVERIFY(model->activityFeed().isEmpty());
    QCOMPARE(model->activity()->count(), 0);

    // Signing in starts no load; the next load asks for the feed again.
    m_f->site.clearRequests();
    signIn();
    QVERIFY(!model->showsFollowing());
    QCOMPARE(m_f->site.requestCount("GET", "/api/feed.php"), 0);
    loadAndWait(*model);
    QCOMPARE(m_f->site.requestCount("GET", "/api/feed.php"), 1);
    QVERIFY(model->showsFollowing());

    // Signed out, the next load sends nothing for the feed.
    m_f->store->signOut();
    QTRY_VERIFY(!m_f->store->isSignedIn());
    loadAndWait(*model);
    // Still the one request from the load before; this load added none.
    QCOMPARE(m_f->site.requestCount("GET", "/api/feed.php"), 1);
}

void TestHomeViewModel::continueWatchingAndClear()
{
    // Twelve entries, newest first; thumbnails as the player keeps them (a site path), a few
    // that must not load, and one with a scheme that only names a path on the site.
    QJsonArray stored;
    // Counting down puts ep12 first, and lastWatched falls along with it from 700000012 to
    // 700000001, so array order and time order agree.
    for (int i = 12; i >= 1; --i) {
        QJsonObject e{{"videoId", QString("ep%1").arg(i)},
                      {"title", QString("Seen %1").arg(i)},
                      {"progress", i == 12 ? 0.5 : 0.0},
                      {"lastWatched", 700000000 + i}};
        if (i == 12)
            e.insert("thumbnailURL", "https://img.example/12.jpg");
        // The space in the host makes this text impossible to parse as an address, so neither the
        // row nor the video built from it has a picture.
        if (i == 11)
            e.insert("thumbnailURL", "http://exa mple.com/x.jpg");
        if (i == 10)
            e.insert("thumbnailURL", "javascript:alert(1)");
        if (i == 9)
            e.insert("thumbnailURL", "/uploads/thumbs/9.jpg");
        if (i == 8)
            e.insert("thumbnailURL", "httpx://img.example/8.jpg");
        stored.append(e);
    }
    // The old store is dropped before the settings are written, and a new one is created
    // afterwards to read them. Writing beneath a live store would leave its entries unchanged.
    m_history.reset();
    QSettings().setValue(kHistoryKey, QJsonDocument(stored).toJson(QJsonDocument::Compact));
    m_history = std::make_unique<WatchHistoryStore>(kHistoryKey, &m_f->clock);
    QCOMPARE(m_history->entries().size(), 12);

    // ep3 is also the oldest entry that still gets a row, so row 9 is the one whose episode has
    // been loaded.
    setFeed("videos.php",
            FakeReply::json(R"({"videos":[{"id":"ep3","title":"Full","description":"Loaded"}]})"));
    auto model = makeModel();
    QVERIFY(model->showsContinueWatching());
    // The store holds twelve entries but the section shows the ten newest, ep12 down to ep3. They
    // come from the store alone, as nothing has been loaded yet.
    QCOMPARE(model->continueWatching()->count(), 10);
    QCOMPARE(model->continueWatching()->value(0, "videoId"), "ep12");
    QCOMPARE(model->continueWatching()->value(9, "videoId"), "ep3");
    // Rows 0 to 5 are ep12 to ep7, and ep7 has no thumbnail stored.
    QCOMPARE(column(model->continueWatching(), "thumbnail").mid(0, 6),
             (QVariantList{QUrl("https://img.example/12.jpg"), QUrl(),
                           QUrl("https://velmora.example/javascript:alert(1)"),
                           QUrl("https://velmora.example/uploads/thumbs/9.jpg"), QUrl(), QUrl()}));
    QCOMPARE(model->continueWatching()->value(0, "progress"), 0.5);
    loadAndWait(*model);

    // A loaded episode opens with its full record; any other is built from the entry.
    QSignalSpy selected(model.get(), &HomeViewModel::videoSelected);
    model->selectContinueWatching(9);
    model->selectContinueWatching(0);
    model->selectContinueWatching(1);
    QCOMPARE(selected.size(), 3);
    const Video loaded = selected.at(0).at(0).value<Video>();
    QCOMPARE(loaded.description, "Loaded");
    // Title and thumbnail come from the history entry. What an entry does not hold, such as
    // description and view count, stays unset instead of becoming empty or zero.
    const Video built = selected.at(1).at(0).value<Video>();
    QCOMPARE(built.id, "ep12");
    QCOMPARE(built.title, "Seen 12");
    QCOMPARE(built.thumbnailURL, QUrl("https://img.example/12.jpg"));
    QVERIFY(!built.description && !built.viewCount);
    QVERIFY(!selected.at(2).at(0).value<Video>().thumbnailURL); // unparsable text

    // "Clear" empties the store (kept after a restart) and the section goes.
    QSignalSpy changed(model.get(), &HomeViewModel::continueWatchingChanged);
    model->clearHistory();
    QVERIFY(!model->showsContinueWatching());
    QVERIFY(changed.size() >= 1);
    // The emptied list has to be written out before a second store reads the same key, or that
    // store could still find the old entries.
    m_history->waitForSaves();
    QVERIFY(WatchHistoryStore(kHistoryKey, &m_f->clock).entries().isEmpty());
}

void TestHomeViewModel::selections()
{
    auto model = makeModel();
    // This width gives two columns, so the grid has four episodes, ep2 to ep5, at rows 0 to 3. Row
    // 4 is ignored although ep6 was loaded.
    model->setContentWidth(528);
    loadAndWait(*model);
    QSignalSpy videos(model.get(), &HomeViewModel::videoSelected);
    QSignalSpy topics(model.get(), &HomeViewModel::topicSelected);
    QSignalSpy tabs(model.get(), &HomeViewModel::tabSwitchRequested);

    model->selectHero();
    model->selectRecentEpisode(0);
    model->selectRecentEpisode(4); // beyond the grid
    QCOMPARE(videos.size(), 2);
    QCOMPARE(videos.at(0).at(0).value<Video>().id, "ep1");
    QCOMPARE(videos.at(1).at(0).value<Video>().id, "ep2");

    model->selectTopic(1);
    QCOMPARE(topics.size(), 1);
    QCOMPARE(topics.at(0).at(0).toLongLong(), 101);

    // Four tabs are asked for and three signals expected: bands has no section on this screen, so
    // the call does nothing.
    for (int tab : {int(SidebarTab::episodes), int(SidebarTab::vazavar), int(SidebarTab::photos),
                    int(SidebarTab::bands)})
        model->viewAll(tab);
    QCOMPARE(tabs.size(), 3);
    QCOMPARE(tabs.at(2).at(0).toInt(), int(SidebarTab::photos));

    // Grid row 0 is the second episode, as the hero has the first. A row beyond the grid gives an
    // empty link.
    QCOMPARE(model->recentEpisodeLink(0), "https://velmora.example/p/ep2");
    QCOMPARE(model->recentEpisodeLink(4), QString());
    // Known text goes in first, so a leftover clipboard cannot make the check pass.
    QGuiApplication::clipboard()->setText("before");
    model->copyRecentEpisodeLink(1);
    QCOMPARE(QGuiApplication::clipboard()->text(), "https://velmora.example/p/ep3");
}

void TestHomeViewModel::repliesAfterTheScreenHasGone()
{
    signIn();
    if (QTest::currentTestFailed())
        return;
    holdFeeds({"videos.php", "trending.php", "vazavar/topics.php", "photos.php", "feed.php"});
    auto owned = makeModel();
    // retire() ends with the model deleting itself, so the unique_ptr has to give it up or it
    // would be deleted twice. The QPointer turns null when that happens, which the test waits for.
    QPointer<HomeViewModel> model = owned.release();
    model->appear();
    QTRY_COMPARE(m_f->site.heldCount(), 5);
    // The spies are attached after appear(), so signals from the start of the load are not
    // counted. They can still be read once the model is gone.
    QSignalSpy episodes(model.data(), &HomeViewModel::episodesChanged);
    QSignalSpy sections(model.data(), &HomeViewModel::sectionsChanged);
    QSignalSpy presentation(model.data(), &HomeViewModel::presentationChanged);
    model->retire();
    QTRY_VERIFY(!model);
    // Released only after the model has been destroyed, so all five replies arrive with nobody
    // left to receive them.
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.heldCount(), 0);
    QCOMPARE(episodes.size() + sections.size() + presentation.size(), 0);

    // The next visit loads afresh.
    auto next = makeModel();
    // The held replies are used up, so this load gets the standing ones from init().
    loadAndWait(*next);
    QCOMPARE(next->latestEpisodes().size(), 25);
    QCOMPARE(next->activityFeed().size(), 7);
}

// Also creates the application object, which the event loop and the clipboard need. The moc output
// is included below because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestHomeViewModel)
#include "tst_homeviewmodel.moc"
