// The episode page's model against the fake site, with the real session store, saved items
// and watch history.
#include "PlayerFixture.h"
#include "Quiet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Lets a FakeReply travel in a QVariant, which the FakeReply columns of the data tables and QFETCH
// need. It has to stand at global scope, ahead of the first use of such a column.
Q_DECLARE_METATYPE(FakeReply)

namespace {

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The body of a likes reply. An empty list gives {"liked_ids":[]}, which still decodes, so "likes
// nothing" stays distinct from a reply with the key missing.
QByteArray likedIds(const QStringList &ids)
{
    return json({{"liked_ids", QJsonArray::fromStringList(ids)}});
}

// Keeps order and duplicates, so a comparison of the result also checks the order of the list.
QStringList ids(const QList<Video> &videos)
{
    QStringList out;
    for (const Video &v : videos)
        out << v.id;
    return out;
}

QList<Video> episodes(const QStringList &list)
{
    QList<Video> out;
    for (const QString &id : list)
        out << PlayerFixture::episode(id);
    return out;
}

} // namespace

// Each test runs on its own PlayerFixture, built in init() and dropped in cleanup(). The usual
// order is to set the session and the replies, make the model, then call appear(), which starts
// the page's loads; a reply set after the request has been answered would come too late. Replies
// marked held() stay at the fake site until releaseHeld(), which gives a test time to look at the
// state in between.
class TestPlayerViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void previousAndNext_data();
    void previousAndNext();
    void descriptionCut_data();
    void descriptionCut();
    void copyLinkMarkEndsWithTheFirstWait();
    void like_data();
    void like();
    void likeEndWinsOverTheLikesLoad();
    void myLikes_data();
    void myLikes();
    void memberLoadsAreNotRepeated();
    void sections_data();
    void sections();
    void relatedThumbnails();
    void watchHistoryComesFirst();
    void savedItemToggles();
    void clicksOutliveThePage();

private:
    // Waits until exactly `count` GET requests for `path` have been seen; the path is given
    // without its "/api/" part. A count of 0 is met at once, so a caller that expects no request
    // has to watch a little longer itself.
    void waitForLoads(const QString &path, int count = 1);

    // Lives as long as the test object, so the settings directory named in initTestCase() exists
    // through all the tests.
    QTemporaryDir m_config;
    std::unique_ptr<PlayerFixture> f;
};

void TestPlayerViewModel::initTestCase()
{
    // QSettings reads XDG_CONFIG_HOME once, at first use.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // The view count is compared as "12,345 views"; under the machine's own locale the digits
    // could be grouped in another way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPlayerViewModel::init()
{
    // Well-formed, empty answers for the four loads that appear() can start. A test that cares
    // about one of them sets its own reply over it before the model asks.
    f = std::make_unique<PlayerFixture>();
    f->site.setReply("GET", "/api/get-my-video-likes.php", FakeReply::json(likedIds({})));
    f->site.setReply("GET", "/api/related.php", FakeReply::json(R"({"videos":[]})"));
    f->site.setReply("GET", "/api/vazavar/topics.php", FakeReply::json(R"({"topics":[]})"));
    f->site.setReply("GET", "/api/videos.php", FakeReply::json(R"({"video":{"id":"v1","title":"t"}})"));
}

void TestPlayerViewModel::cleanup()
{
    // The models are locals of the test functions, so they are gone before the fixture they work
    // on is.
    f.reset();
}

void TestPlayerViewModel::waitForLoads(const QString &path, int count)
{
    QTRY_COMPARE(f->requests("GET", path).size(), count);
}

// "shows" is about the list alone: it takes more than one episode, whether or not "b" is among
// them. Thus {"a", "c"} shows the step buttons with both ends disabled. An empty string stands for
// no neighbour.
void TestPlayerViewModel::previousAndNext_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    // The page shows episode "b".
    QTest::newRow("no list") << QStringList{} << false << ""
                             << "";
    QTest::newRow("only itself") << QStringList{"b"} << false << ""
                                 << "";
    QTest::newRow("not in the list") << QStringList{"a", "c"} << true << ""
                                     << "";
    QTest::newRow("first") << QStringList{"b", "c", "d"} << true << ""
                           << "c";
    QTest::newRow("middle") << QStringList{"a", "b", "c"} << true << "a"
                            << "c";
    QTest::newRow("last, no wrap") << QStringList{"a", "c", "b"} << true << "c"
                                   << "";
    // "b" is at 1 and 3. Counting from the first gives "a" and "c"; counting from the last would
    // give "c" and nothing.
    QTest::newRow("twice: the first counts") << QStringList{"a", "b", "c", "b"} << true << "a"
                                             << "c";
    QTest::newRow("another case is another id") << QStringList{"a", "B", "c"} << true << ""
                                                << "";
}

void TestPlayerViewModel::previousAndNext()
{
    QFETCH(QStringList, list);
    QFETCH(bool, shows);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    auto model = f->makeModel(PlayerFixture::episode("b"), episodes(list));
    QCOMPARE(model->showsEpisodeSteps(), shows);
    QCOMPARE(model->hasPreviousEpisode(), !previous.isEmpty());
    QCOMPARE(model->hasNextEpisode(), !next.isEmpty());

    // Both steps are called in each row, even where there is no neighbour: such a step must emit
    // nothing. The steps only announce a choice and leave the model on "b", so in the "middle" row
    // the next step after the previous one still gives "c", not "b".
    QSignalSpy selected(model.get(), &PlayerViewModel::videoSelected);
    model->showPreviousEpisode();
    model->showNextEpisode();
    QStringList chosen;
    for (const auto &args : selected)
        chosen << args.at(0).value<Video>().id;
    QStringList expected;
    for (const QString &id : {previous, next})
        if (!id.isEmpty())
            expected << id;
    QCOMPARE(chosen, expected);
}

// A description is long from 151 characters on, counted as a reader sees them and not in UTF-16
// code units.
void TestPlayerViewModel::descriptionCut_data()
{
    QTest::addColumn<QJsonValue>("description");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("isLong");
    const QString accented = QStringLiteral("e\u0301");           // one character, two code units
    const QString guitar = QString::fromUtf8("\xF0\x9F\x8E\xB8"); // one character, a surrogate pair
    QTest::newRow("absent") << QJsonValue() << false << false;
    QTest::newRow("empty") << QJsonValue("") << false << false;
    QTest::newRow("150 letters") << QJsonValue(QString(150, 'a')) << true << false;
    QTest::newRow("151 letters") << QJsonValue(QString(151, 'a')) << true << true;
    // 150 times two code units is a string of size 300, yet it is not long; a check on
    // QString::size() would fail here and in the guitar row.
    QTest::newRow("150 accented letters") << QJsonValue(accented.repeated(150)) << true << false;
    QTest::newRow("151 accented letters") << QJsonValue(accented.repeated(151)) << true << true;
    QTest::newRow("150 guitars") << QJsonValue(guitar.repeated(150)) << true << false;
}

void TestPlayerViewModel::descriptionCut()
{
    QFETCH(QJsonValue, description);
    QFETCH(bool, shown);
    QFETCH(bool, isLong);
    QJsonObject record{{"id", "v1"}, {"title", "Episode"}};
    // The null value of the "absent" row leaves the key out of the record, while the "empty" row
    // does put "" into it, so the two cases stay apart.
    if (!description.isNull())
        record.insert("description", description);
    auto model = f->makeModel(PlayerFixture::episode(record));
    QCOMPARE(model->hasDescription(), shown);
    QCOMPARE(model->hasLongDescription(), isLong);
    QVERIFY(!model->showFullDescription());
    // The toggle works by itself, whatever the length: it switches to the full text even in the
    // rows with no description.
    model->toggleDescription();
    QVERIFY(model->showFullDescription());
}

void TestPlayerViewModel::copyLinkMarkEndsWithTheFirstWait()
{
    auto model = f->makeModel(PlayerFixture::episode("vid 7"));
    // Known text put in first, so that the comparison below can't pass on a link left in the
    // clipboard by something else.
    QGuiApplication::clipboard()->setText("something else");
    model->copyLink();
    QCOMPARE(QGuiApplication::clipboard()->text(), f->site.baseUrl().toString() + "/p/vid 7");
    QVERIFY(model->copiedLink());
    // The link does not parse, so there is nothing to share; copying still writes the text.
    QVERIFY(!model->canShare());

    // The first copy is at 0 and its wait is 2000. The second copy comes at 1000, the mark is
    // still on at 1999 and goes at 2000, so the second click does not prolong it.
    f->clock.advance(1000);
    model->copyLink();
    f->clock.advance(999);
    QVERIFY(model->copiedLink());
    f->clock.advance(1);
    QVERIFY(!model->copiedLink());
    // The second click's wait ends later and changes nothing.
    QSignalSpy changed(model.get(), &PlayerViewModel::copiedLinkChanged);
    // Brings the clock to 3000, where the second copy's wait runs out.
    f->clock.advance(1000);
    QCOMPARE(f->clock.pendingCount(), 1); // only the app's minute tick
    QCOMPARE(changed.size(), 0);

    QVERIFY(f->makeModel(PlayerFixture::episode("vid7"))->canShare());
}

// pendingCount is what shows between the click and the reply, one up or down from count; endLiked
// and endCount are what remains after the reply.
void TestPlayerViewModel::like_data()
{
    QTest::addColumn<bool>("liked");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pendingCount");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("endLiked");
    QTest::addColumn<int>("endCount");
    // The total is a fixed 99, unlike the expected counts, so a model that showed total_like_count
    // in place of site_like_count would be caught.
    const auto reply = [](bool ok, bool liked, int site) {
        return FakeReply::json(
            json({{"ok", ok}, {"liked", liked}, {"site_like_count", site}, {"total_like_count", 99}}));
    };
    QTest::newRow("like: the site's count wins") << false << 12 << 13 << reply(true, true, 20) << true << 20;
    // The click asks for a like and 5 becomes 6 at once, but the reply says not liked with 3, and
    // that is what stays.
    QTest::newRow("the site's state wins") << false << 5 << 6 << reply(true, false, 3) << false << 3;
    // The count is not clamped: 0 less 1 shows as -1 until the reply brings 0.
    QTest::newRow("unlike at 0 shows -1") << true << 0 << -1 << reply(true, false, 0) << false << 0;
    QTest::newRow("failure restores")
        << false << 12 << 13 << FakeReply::json(R"({"error":"x"})", 500) << false << 12;
    QTest::newRow("failed unlike restores") << true << 4 << 3 << FakeReply::json("{}", 503) << true << 4;
    // The reply also carries liked true and 99; with ok false neither is taken over, and 12 comes
    // back.
    QTest::newRow("ok false restores") << false << 12 << 13 << reply(false, true, 99) << false << 12;
    // total_like_count is missing. It is never shown, yet the reply is refused as a whole without
    // it, so the count falls back from 13 to 12 although the site said 13.
    QTest::newRow("a reply missing a key restores")
        << false << 12 << 13 << FakeReply::json(R"({"ok":true,"liked":true,"site_like_count":13})") << false
        << 12;
}

void TestPlayerViewModel::like()
{
    QFETCH(bool, liked);
    QFETCH(int, count);
    QFETCH(int, pendingCount);
    QFETCH(FakeReply, reply);
    QFETCH(bool, endLiked);
    QFETCH(int, endCount);
    QVERIFY(f->signIn());
    f->site.setReply("GET", "/api/get-my-video-likes.php",
                     FakeReply::json(likedIds(liked ? QStringList{"v1"} : QStringList{})));
    // Held, so that the pending state can be checked before the outcome arrives.
    f->site.setReply("POST", "/api/like-video.php", reply.held());
    auto model = f->makeModel(
        PlayerFixture::episode(QJsonObject{{"id", "v1"}, {"title", "t"}, {"site_like_count", count}}));
    model->appear();
    // The member's own like has to be in before the click, since likeAction() flips the state it
    // finds: in the unlike rows a click made too early would send the count up instead of down.
    waitForLoads("get-my-video-likes.php");
    QTRY_COMPARE(model->isLiked(), liked);
    QCOMPARE(model->likeCount(), count);

    model->likeAction();
    // Shown at once, before the reply.
    QVERIFY(model->isLiking());
    QCOMPARE(model->isLiked(), !liked);
    QCOMPARE(model->likeCount(), pendingCount);
    QCOMPARE(model->likeCountText(), QString::number(pendingCount));
    model->likeAction(); // a tap while one runs does nothing
    // The request reaches the site through the event loop. Once one reply is held there, the list
    // of posts can be read, and it must hold one entry despite the two clicks.
    QTRY_COMPARE(f->site.heldCount(), 1);
    const auto posts = f->requests("POST", "like-video.php");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(), QJsonObject({{"videoId", "v1"}}));
    QCOMPARE(posts.first().header("Authorization"), QByteArray("Bearer id-token-of-uid-7"));

    // From here the row's reply decides: the failing "like" rows go 12, 13, 12, the first row 12,
    // 13, 20.
    f->site.releaseHeld();
    QTRY_VERIFY(!model->isLiking());
    QCOMPARE(model->isLiked(), endLiked);
    QCOMPARE(model->likeCount(), endCount);
}

// Two answers about the same like arrive in the awkward order: the likes load, which does not list
// v1, ends between the click and the toggle's own reply.
void TestPlayerViewModel::likeEndWinsOverTheLikesLoad()
{
    QVERIFY(f->signIn());
    f->site.setReply(
        "POST", "/api/like-video.php",
        FakeReply::json(R"({"ok":true,"liked":true,"site_like_count":8,"total_like_count":9})").held());
    f->site.setReply("GET", "/api/get-my-video-likes.php", FakeReply::json(likedIds({})));
    auto model = f->makeModel(PlayerFixture::episode("v1"));
    // The record has no site count, so the count starts at 0 and the click makes it 1. appear() is
    // not called, which keeps its likes load out of the way.
    model->likeAction();
    QVERIFY(model->isLiked());
    QCOMPARE(model->likeCount(), 1);
    // The toggle must be waiting at the site before the load starts, or the order of the two
    // replies would be open.
    QTRY_COMPARE(f->site.heldCount(), 1);

    // The likes load ends while the toggle waits: its state shows until the toggle ends.
    model->loadMyLikes();
    waitForLoads("get-my-video-likes.php");
    QTRY_VERIFY(!model->isLiked());
    QVERIFY(model->isLiking());
    QCOMPARE(model->likeCount(), 1); // the load never touches the count
    // The toggle's reply has the last word: liked again, and the count goes from 1 to 8.
    f->site.releaseHeld();
    QTRY_VERIFY(!model->isLiking());
    QVERIFY(model->isLiked());
    QCOMPARE(model->likeCount(), 8);
}

// The site lists the member's liked episodes and the model looks for its own id, matching case. A
// failed or undecodable reply leaves the episode not liked.
void TestPlayerViewModel::myLikes_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("liked");
    QTest::newRow("listed") << FakeReply::json(likedIds({"a", "v1"})) << true;
    QTest::newRow("only in another case") << FakeReply::json(likedIds({"V1"})) << false;
    QTest::newRow("not listed") << FakeReply::json(likedIds({})) << false;
    QTest::newRow("failure") << FakeReply::json("{}", 500) << false;
    QTest::newRow("does not decode") << FakeReply::json(R"({"liked":["v1"]})") << false;
}

void TestPlayerViewModel::myLikes()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, liked);
    QVERIFY(f->signIn());
    f->site.setReply("GET", "/api/get-my-video-likes.php", reply);
    auto model = f->makeModel(
        PlayerFixture::episode(QJsonObject{{"id", "v1"}, {"title", "t"}, {"site_like_count", 3}}));
    model->appear();
    waitForLoads("get-my-video-likes.php");
    const auto request = f->requests("GET", "get-my-video-likes.php").first();
    // The member is known by the token alone; no user or episode id goes into the query.
    QVERIFY(request.query.isEmpty());
    QVERIFY(request.hasHeader("Authorization"));
    QTRY_COMPARE(model->isLiked(), liked);
    // In the rows that expect false the comparison above passes on the starting value, before the
    // reply. The second one, after the watch, is the real check there.
    Quiet::watch();
    QCOMPARE(model->isLiked(), liked);
    QCOMPARE(model->likeCount(), 3);
}

// The member's likes are asked for when the page appears, and only for someone signed in. A
// sign-in later on the same page updates isSignedIn() but starts neither the likes load nor the
// related load again.
void TestPlayerViewModel::memberLoadsAreNotRepeated()
{
    QVERIFY(f->signOut());
    auto model = f->makeModel(PlayerFixture::episode("v1"));
    QSignalSpy signedIn(model.get(), &PlayerViewModel::signedInChanged);
    model->appear();
    waitForLoads("related.php");
    QVERIFY(!model->isSignedIn());
    model->likeAction(); // disabled while signed out
    Quiet::watch();
    QCOMPARE(f->requests("POST", "like-video.php").size(), 0);

    QVERIFY(f->signIn());
    QVERIFY(model->isSignedIn());
    // The number of signals is left open; what matters is that a page bound to it gets told.
    QVERIFY(signedIn.size() >= 1);
    Quiet::watch();
    QCOMPARE(f->requests("GET", "get-my-video-likes.php").size(), 0);
    QCOMPARE(f->requests("GET", "related.php").size(), 1);
}

// Each row gives one reply per section and what the page then holds. Each section takes a failure
// as empty, and the number of detail requests depends only on the bands in the record.
void TestPlayerViewModel::sections_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<FakeReply>("related");
    QTest::addColumn<FakeReply>("topics");
    QTest::addColumn<FakeReply>("detail");
    QTest::addColumn<QStringList>("relatedIds");
    QTest::addColumn<QString>("topicTitle"); // empty: no discussion card
    QTest::addColumn<QStringList>("bandSlugs");
    QTest::addColumn<int>("detailRequests");

    const QJsonObject plain{{"id", "v1"}, {"title", "Current"}};
    QJsonObject emptyBands = plain;
    emptyBands.insert("bands", QJsonArray());
    QJsonObject withBands = plain;
    withBands.insert("bands", QJsonArray{QJsonObject{{"slug", "iron-fog"}, {"name", "Iron Fog"}}});
    // The current episode v1 is in the reply on purpose: the list is expected with it, in the
    // site's order.
    const FakeReply related = FakeReply::json(
        R"({"videos":[{"id":"a","title":"A"},{"id":"v1","title":"Current"},{"id":"b","title":"B"}]})");
    const FakeReply topics = FakeReply::json(
        R"({"topics":[{"id":101,"uid":"u","title":"Riffs of the week","vote_score":-3,"comment_count":12,)"
        R"("created_at":"2024-05-01T18:30:05Z"},{"id":102,"uid":"u","title":"Second","created_at":"2024-05-01T18:30:05Z"}]})");
    const FakeReply detail = FakeReply::json(
        R"({"video":{"id":"v1","title":"Current","bands":[{"slug":"rust-saints","name":"Rust Saints"}]}})");
    const FakeReply failing = FakeReply::json(R"({"ok":false,"error":"Down"})", 503);

    QTest::newRow("loaded") << plain << related << topics << detail << QStringList{"a", "v1", "b"}
                            << "Riffs of the week" << QStringList{"rust-saints"} << 1;
    // An empty "bands" array in the record counts as not knowing the bands, so the detail is still
    // asked for.
    QTest::newRow("bare") << emptyBands << FakeReply::json(R"({"videos":[]})")
                          << FakeReply::json(R"({"topics":[]})")
                          << FakeReply::json(R"({"video":{"id":"v1","title":"Current"}})") << QStringList{}
                          << "" << QStringList{} << 1;
    QTest::newRow("failing") << plain << failing << failing << failing << QStringList{} << "" << QStringList{}
                             << 1;
    // Each reply is valid JSON of the wrong shape: another key in place of "videos", a topic id as
    // a string, and "videos" where "video" is expected.
    QTest::newRow("not decoding") << plain << FakeReply::json(R"({"items":[]})")
                                  << FakeReply::json(R"({"topics":[{"id":"101"}]})")
                                  << FakeReply::json(R"({"videos":[]})") << QStringList{} << ""
                                  << QStringList{} << 1;
    // Bands in the record make the detail request needless: none is sent, and the slug is iron-fog
    // from the record, not rust-saints from the reply.
    QTest::newRow("bands in the record")
        << withBands << related << topics << detail << QStringList{"a", "v1", "b"} << "Riffs of the week"
        << QStringList{"iron-fog"} << 0;
}

void TestPlayerViewModel::sections()
{
    QFETCH(QJsonObject, record);
    QFETCH(FakeReply, related);
    QFETCH(FakeReply, topics);
    QFETCH(FakeReply, detail);
    QFETCH(QStringList, relatedIds);
    QFETCH(QString, topicTitle);
    QFETCH(QStringList, bandSlugs);
    QFETCH(int, detailRequests);
    // Signed in, because the check below that the requests carry no Authorization header would
    // mean nothing without a token to send.
    QVERIFY(f->signIn());
    f->site.setReply("GET", "/api/related.php", related);
    f->site.setReply("GET", "/api/vazavar/topics.php", topics);
    f->site.setReply("GET", "/api/videos.php", detail);
    auto model = f->makeModel(PlayerFixture::episode(record));
    model->appear();
    waitForLoads("related.php");
    waitForLoads("vazavar/topics.php");
    waitForLoads("videos.php", detailRequests);
    // Lets the replies arrive, and in the row that expects no detail request gives a stray one the
    // time to show up.
    Quiet::watch();

    // The section requests go without the member's token.
    QCOMPARE(f->requests("GET", "related.php").first().query, (QMap<QString, QString>{{"videoId", "v1"}}));
    QCOMPARE(f->requests("GET", "vazavar/topics.php").first().query,
             (QMap<QString, QString>{{"video_id", "v1"}, {"page", "1"}, {"limit", "1"}}));
    for (const auto &r : f->requests("GET", "videos.php"))
        QCOMPARE(r.query, (QMap<QString, QString>{{"id", "v1"}}));
    for (const QString path : {"related.php", "vazavar/topics.php", "videos.php"})
        for (const auto &r : f->requests("GET", path))
            QVERIFY(!r.hasHeader("Authorization"));

    QCOMPARE(ids(model->relatedVideos()->videos()), relatedIds);
    QCOMPARE(model->hasRelatedVideos(), !relatedIds.isEmpty());
    QCOMPARE(model->hasDiscussionTopic(), !topicTitle.isEmpty());
    if (!topicTitle.isEmpty()) {
        // Of the two topics in the reply the first becomes the card, with its 12 comments and its
        // negative score of -3 kept as it is.
        QCOMPARE(*model->discussionTopic(), (DiscussionPreview{101, topicTitle, 12, -3}));
        QSignalSpy topic(model.get(), &PlayerViewModel::topicSelected);
        model->openDiscussion();
        QCOMPARE(topic.size(), 1);
        QCOMPARE(topic.first().at(0).toLongLong(), 101);
    }
    QStringList slugs;
    for (const BandRef &b : model->bands())
        slugs << b.slug;
    QCOMPARE(slugs, bandSlugs);

    // A related card of the current episode opens it like any other.
    QSignalSpy selected(model.get(), &PlayerViewModel::videoSelected);
    // Goes one row past the end on purpose. With three related episodes the rows 0 to 3 are tried
    // and three signals must come; with none, row 0 must be ignored.
    for (int row = 0; row <= relatedIds.size(); ++row)
        model->selectRelated(row);
    QCOMPARE(selected.size(), relatedIds.size());
    if (!relatedIds.isEmpty())
        QCOMPARE(selected.at(1).at(0).value<Video>().id, relatedIds.at(1));
}

void TestPlayerViewModel::relatedThumbnails()
{
    // One picture address of each kind: a path, resolved against the site's base address, a full
    // https one, one whose scheme merely begins with "http", and none. The last two both give an
    // empty QUrl.
    f->site.setReply("GET", "/api/related.php",
                     FakeReply::json(R"({"videos":[{"id":"a","title":"A","thumbnail":"/thumbs/a.png"},)"
                                     R"({"id":"b","title":"B","thumbnail":"https://img.example/b.png"},)"
                                     R"({"id":"c","title":"C","thumbnail":"httpx://img.example/c.png"},)"
                                     R"({"id":"d","title":"D"}]})"));
    auto model = f->makeModel(PlayerFixture::episode("v1"));
    model->appear();
    QTRY_VERIFY(model->hasRelatedVideos());
    const auto thumbnail = [&](int row) {
        return model->relatedVideos()->index(row).data(EpisodeListModel::ThumbnailRole).toUrl();
    };
    QCOMPARE(thumbnail(0), QUrl(f->site.baseUrl().toString() + "/thumbs/a.png"));
    QCOMPARE(thumbnail(1), QUrl("https://img.example/b.png"));
    QCOMPARE(thumbnail(2), QUrl()); // pictures load over http or https only
    QCOMPARE(thumbnail(3), QUrl());
}

void TestPlayerViewModel::watchHistoryComesFirst()
{
    QVERIFY(f->signOut());
    auto model = f->makeModel(
        PlayerFixture::episode(QJsonObject{{"id", "v9"}, {"title", "Nine"}, {"viewCount", 12345}}));
    QCOMPARE(model->viewCountText(), "12,345 views");
    QCOMPARE(f->makeModel(PlayerFixture::episode("v8"))->viewCountText(), "0 views");
    // Requests the client has started when the episode is recorded.
    int startedBefore = -1;
    // Ties the connection to this function: the lambda writes to a local by reference, and the
    // context, declared after it, is destroyed first.
    QObject context;
    connect(f->history.get(), &WatchHistoryStore::entriesChanged, &context,
            [&] { startedBefore = f->client->inflightCount(); });
    model->appear();
    QCOMPARE(startedBefore, 0);
    QCOMPARE(f->history->entries().first().videoId, "v9");
    QCOMPARE(f->history->entries().first().progress, 0.0);
    // Read without returning to the event loop: the loads start inside appear() itself, after the
    // history entry.
    QVERIFY(f->client->inflightCount() > 0);
    QCOMPARE(model->likeCount(), 0); // no site count in the record
}

// Signed out, the toggles do nothing. Signed in, the local lists change at once and the document
// is written afterwards.
void TestPlayerViewModel::savedItemToggles()
{
    QVERIFY(f->signOut());
    auto model = f->makeModel(PlayerFixture::episode(
        QJsonObject{{"id", "v1"}, {"title", "One"}, {"thumbnail", "https://img.example/t%20humb.jpg"}}));
    model->toggleFavoriteAction();
    QVERIFY(!model->isFavorite());
    QVERIFY(f->documents.operations().isEmpty());

    QVERIFY(f->signIn());
    // Made after the sign-in, so the count of 2 below covers the two toggles and nothing the
    // sign-in may have emitted.
    QSignalSpy saved(model.get(), &PlayerViewModel::savedChanged);
    model->toggleFavoriteAction();
    QVERIFY(model->isFavorite()); // at once, before the write
    model->toggleWatchlistAction();
    QVERIFY(model->isOnWatchlist());
    QCOMPARE(saved.size(), 2);
    // The address is stored as it came: "%20" must not turn into a space on the way.
    QCOMPARE(f->firestore->favorites().first().thumbnail, QString("https://img.example/t%20humb.jpg"));
    QTRY_VERIFY(f->documents.contains({"users", "uid-7", "watchlist", "v1"}));
    model->toggleFavoriteAction();
    QVERIFY(!model->isFavorite());

    // No thumbnail: the store gets none.
    auto bare = f->makeModel(PlayerFixture::episode("v2"));
    bare->toggleWatchlistAction();
    // v1 is still on the watchlist, so finding v2 in front also shows that the newest entry comes
    // first.
    QCOMPARE(f->firestore->watchlist().first().id, "v2");
    QCOMPARE(f->firestore->watchlist().first().thumbnail, std::nullopt);
}

// Destroys the model with a like, a related load and the copied-link wait all unfinished, then
// lets each of them end.
void TestPlayerViewModel::clicksOutliveThePage()
{
    QVERIFY(f->signIn());
    f->site.setReply(
        "POST", "/api/like-video.php",
        FakeReply::json(R"({"ok":true,"liked":true,"site_like_count":1,"total_like_count":1})").held());
    f->site.setReply("GET", "/api/related.php",
                     FakeReply::json(R"({"videos":[{"id":"a","title":"A"}]})").held());
    auto model = f->makeModel(PlayerFixture::episode("v1"));
    model->appear();
    model->likeAction();
    model->copyLink();
    // Both requests must have arrived at the site before the model goes, or there would be no
    // replies left to deliver to a gone page.
    QTRY_COMPARE(f->site.heldCount(), 2);
    model.reset();
    // The like still reaches the site; nothing is written into the gone page.
    f->site.releaseHeld();
    // The copied mark's wait is 2000, so it runs out here, after the model is gone.
    f->clock.advance(2000);
    Quiet::watch();
    QCOMPARE(f->requests("POST", "like-video.php").size(), 1);
}

QTEST_MAIN(TestPlayerViewModel)
#include "tst_playerviewmodel.moc"
