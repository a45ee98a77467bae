// The comments of the episode page on its real model against the fake site: the load of the
// site's and the mirrored comments, the composer, reactions, and the likes and reply threads of
// mirrored comments, with the real session store.
#include "ExternalCommentReplyThreadModel.h"
#include "PlayerFixture.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

// Plays canned site replies to a PlayerViewModel and checks two things: the rows its comment list
// shows and the requests the fake site recorded. Each data row gets a fresh fixture from init()
// with default replies for the whole page, so a test replaces just the replies it is about.
// Replies for the first load have to be set before loadedModel(), which starts that load and waits
// for it to end. A reply marked held() stays pending until releaseHeld(), and that gap is where
// the tests look at the state between a request and its answer.
Q_DECLARE_METATYPE(FakeReply)

namespace {

using Role = EpisodeCommentListModel::Role;

// With kMirrored this gives the four default rows that tests address by number: 0 and 1 are these
// two, 2 is UgzA and 3 is fb_1. Adding or reordering a comment here shifts those numbers.
const QByteArray kSiteComments =
    R"({"comments":[{"id":2101,"body":"That **solo** though.","display_name":"Mara"},{"id":2102,"body":"Best one."}]})";
// UgzA shows 3 + 1 = 4 likes and 2 replies, while fb_1 carries no counts and so starts at 0 likes.
// The two literals join into one JSON object, so the comma at the end of the first is needed.
const QByteArray kMirrored =
    R"({"youtube":{"comments":[{"yt_comment_id":"UgzA","body":"Bass tone!","like_count":3,"local_like_count":1,"reply_count":2}],"total":1},)"
    R"("facebook":{"comments":[{"fb_comment_id":"fb_1","body":"Next one?"}]}})";

// A value that is neither array nor object comes out as {}, because toObject() then gives an empty
// object.
QByteArray json(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// The rows as "kind:id", in list order.
QStringList rows(const EpisodeCommentListModel *list)
{
    QStringList out;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QModelIndex i = list->index(row);
        // The kind goes in front of the id so that a comparison of rows also checks which source
        // each comment came from.
        out << i.data(Role::KindRole).toString() + ":" + i.data(Role::CommentIdRole).toString();
    }
    return out;
}

// Builds a new index on each call, so no index is held across a reload that replaces the rows.
QVariant role(const PlayerViewModel &model, int row, Role r)
{
    return model.comments()->index(row).data(r);
}

} // namespace

// QtTest calls the private slots in the order they are declared and pairs each test with the _data
// slot of the same name. Models are locals of the tests, so they are gone before cleanup()
// destroys the fixture.
class TestPlayerComments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void load_data();
    void load();
    void loadingUntilBothSourcesEnd();
    void rowContents_data();
    void rowContents();
    void minuteTick();
    void post_data();
    void post();
    void postKeepsSendingDuringTheReload();
    void reactions();
    void copyText();
    void externalLike_data();
    void externalLike();
    void toggledCountSurvivesReload();
    void likedIds_data();
    void likedIds();
    void replyThreads();
    void likeOutlivesThePage();

private:
    std::unique_ptr<PlayerViewModel> loadedModel(const QString &id = QStringLiteral("v1"));

    // Lives as long as the test object, so the configuration path set in initTestCase() stays
    // valid through every test, and the directory is removed at the end.
    QTemporaryDir m_config;
    std::unique_ptr<PlayerFixture> f;
};

void TestPlayerComments::initTestCase()
{
    // Has to happen before the first fixture is built, so that configuration looked up through
    // this variable lands in the temporary directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // The tests compare exact English texts, so nothing formatted through the default locale may
    // follow the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPlayerComments::init()
{
    // A new fixture brings a new fake site, so the exact request counts in the tests start from
    // zero in each data row.
    f = std::make_unique<PlayerFixture>();
    // This reply and the next three serve the rest of the page. The tests here do not check their
    // content, though likedIds() waits for the related.php request.
    f->site.setReply("GET", "/api/get-my-video-likes.php", FakeReply::json(R"({"liked_ids":[]})"));
    f->site.setReply("GET", "/api/related.php", FakeReply::json(R"({"videos":[]})"));
    f->site.setReply("GET", "/api/vazavar/topics.php", FakeReply::json(R"({"topics":[]})"));
    f->site.setReply("GET", "/api/videos.php", FakeReply::json(R"({"video":{"id":"v1","title":"t"}})"));
    f->site.setReply("GET", "/api/get-site-comments.php", FakeReply::json(kSiteComments));
    f->site.setReply("GET", "/api/episode-comments.php", FakeReply::json(kMirrored));
    // No mirrored comment starts out liked unless a test replaces this reply.
    f->site.setReply("GET", "/api/get-my-external-comment-likes.php", FakeReply::json(R"({"liked_ids":[]})"));
}

void TestPlayerComments::cleanup()
{
    f.reset();
}

// Waits for the comments alone. Other requests of the page, such as the one for the member's liked
// ids, may still be under way on return, so tests that need their result have to wait for it
// themselves.
std::unique_ptr<PlayerViewModel> TestPlayerComments::loadedModel(const QString &id)
{
    auto model = f->makeModel(PlayerFixture::episode(id));
    // Attached before appear() so that it watches the rows being filled in. A breach of the item
    // model contract then fails the running test. The tester is a child of the view model and goes
    // with it.
    new QAbstractItemModelTester(model->comments(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    model->appear();
    // The loading flag is already on before appear(), as loadingUntilBothSourcesEnd() checks, so
    // this wait cannot end before the load has begun. After five seconds the result is null, and
    // callers must check it before using the model.
    if (!QTest::qWaitFor([&] { return !model->isLoadingComments(); }, 5000))
        return nullptr;
    return model;
}

// Each row pairs one reply per endpoint with the rows that should remain. The two are judged
// apart: a failed reply adds no rows but does not hide those of the other source.
void TestPlayerComments::load_data()
{
    QTest::addColumn<FakeReply>("site");
    QTest::addColumn<FakeReply>("mirrored");
    QTest::addColumn<QStringList>("expected");
    const FakeReply site = FakeReply::json(kSiteComments);
    const FakeReply mirrored = FakeReply::json(kMirrored);
    QTest::newRow("site, then video platform, then social network")
        << site << mirrored << QStringList{"site:2101", "site:2102", "youtube:UgzA", "facebook:fb_1"};
    QTest::newRow("site comments fail: only the mirrored")
        << FakeReply::json(R"({"ok":false,"error":"Down"})", 503) << mirrored
        << QStringList{"youtube:UgzA", "facebook:fb_1"};
    // The youtube key is absent altogether, which is no failure: the facebook comment still shows,
    // right after the site's.
    QTest::newRow("only a social-network source")
        << site << FakeReply::json(R"({"facebook":{"comments":[{"fb_comment_id":"fb_9","body":"x"}]}})")
        << QStringList{"site:2101", "site:2102", "facebook:fb_9"};
    QTest::newRow("null replies are no replies")
        << FakeReply::json("null") << FakeReply::json("null") << QStringList{};
    // Comment 1 is well formed but is lost too, because one value that cannot be read rejects the
    // whole list. The mirrored rows stay.
    QTest::newRow("a bad time fails the whole site list")
        << FakeReply::json(
               R"({"comments":[{"id":1,"body":"a"},{"id":2,"body":"b","posted_at":"yesterday"}]})")
        << mirrored << QStringList{"youtube:UgzA", "facebook:fb_1"};
    QTest::newRow("a source without its list fails the mirrored reply")
        << site << FakeReply::json(R"({"youtube":{},"facebook":{"comments":[]}})")
        << QStringList{"site:2101", "site:2102"};
    // The id must be a JSON number. The mirrored reply is an empty object and adds nothing, so the
    // page ends with no rows.
    QTest::newRow("an id as text fails the site list")
        << FakeReply::json(R"({"comments":[{"id":"2101","body":"a"}]})") << FakeReply::json("{}")
        << QStringList{};
}

void TestPlayerComments::load()
{
    QFETCH(FakeReply, site);
    QFETCH(FakeReply, mirrored);
    QFETCH(QStringList, expected);
    // Signed in on purpose: only then is there a token that the checks for a missing Authorization
    // header could catch.
    QVERIFY(f->signIn());
    f->site.setReply("GET", "/api/get-site-comments.php", site);
    f->site.setReply("GET", "/api/episode-comments.php", mirrored);
    // The space and the ampersand test the encoding of the id. Left unencoded, the & would end the
    // value at "vid 1" and start another parameter named 2.
    auto model = loadedModel("vid 1&2");
    QVERIFY(model);
    QCOMPARE(rows(model->comments()), expected);
    // The total is the number of rows over all sources, so 2 + 1 + 1 = 4 in the first data row.
    QCOMPARE(model->totalCommentCount(), expected.size());

    // Read without the member's token, by the episode id.
    const auto siteLoads = f->requests("GET", "get-site-comments.php");
    QCOMPARE(siteLoads.size(), 1);
    QCOMPARE(siteLoads.first().query, (QMap<QString, QString>{{"v", "vid 1&2"}, {"limit", "50"}}));
    QVERIFY(!siteLoads.first().hasHeader("Authorization"));
    const auto mirroredLoads = f->requests("GET", "episode-comments.php");
    QCOMPARE(mirroredLoads.size(), 1);
    QCOMPARE(mirroredLoads.first().query, (QMap<QString, QString>{{"v", "vid 1&2"}}));
    QVERIFY(!mirroredLoads.first().hasHeader("Authorization"));
}

void TestPlayerComments::loadingUntilBothSourcesEnd()
{
    // Holds back one of the two replies, so the load stays half done for as long as the test
    // needs.
    f->site.setReply("GET", "/api/episode-comments.php", FakeReply::json(kMirrored).held());
    auto model = f->makeModel(PlayerFixture::episode("v1"));
    // Loading is reported before appear() has asked for anything, so a new page never looks like
    // one that has no comments.
    QVERIFY(model->isLoadingComments());
    model->appear();
    QTRY_COMPARE(f->site.heldCount(), 1);
    QTRY_COMPARE(f->requests("GET", "get-site-comments.php").size(), 1);
    // The count above proves just that the site was asked, not that its reply has been handled, so
    // the checks do not follow it directly.
    Quiet::watch();
    // The site's comments are in, but nothing shows until both have ended.
    QVERIFY(model->isLoadingComments());
    QCOMPARE(model->totalCommentCount(), 0);
    f->site.releaseHeld();
    QTRY_VERIFY(!model->isLoadingComments());
    QCOMPARE(model->totalCommentCount(), 4);
}

// The expected times fit a fixture clock standing at noon on 2026-01-01: 11:55 is five minutes
// back, and noon of the day before reads "yesterday". Counts left out of a comment are taken as 0.
void TestPlayerComments::rowContents_data()
{
    QTest::addColumn<QString>("source"); // which list the comment comes in
    QTest::addColumn<QJsonObject>("comment");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("time");
    QTest::addColumn<qint64>("likes");
    QTest::addColumn<qint64>("replies");
    QTest::addColumn<bool>("hasAvatar");
    QTest::addColumn<QUrl>("avatar");

    QTest::newRow("site comment") << "site"
                                  << QJsonObject{{"id", 1},
                                                 {"body", "b"},
                                                 {"display_name", "Mara"},
                                                 {"posted_at", "2026-01-01 11:55:00"}}
                                  << "Mara"
                                  << "5 minutes ago" << 0LL << 0LL << false << QUrl();
    QTest::newRow("site comment, no name, no time")
        << "site" << QJsonObject{{"id", 1}, {"body", "b"}} << "Anonymous"
        << "" << 0LL << 0LL << false << QUrl();
    QTest::newRow("site comment, empty name stays empty")
        << "site" << QJsonObject{{"id", 1}, {"body", "b"}, {"display_name", ""}} << ""
        << "" << 0LL << 0LL << false << QUrl();
    // Likes are like_count plus local_like_count, 3 + 1 = 4. Replies are reply_count plus
    // site_reply_count, here 2 + 0 = 2.
    QTest::newRow("video platform, counts added")
        << "youtube"
        << QJsonObject{{"yt_comment_id", "a"},
                       {"body", "b"},
                       {"like_count", 3},
                       {"local_like_count", 1},
                       {"reply_count", 2},
                       {"yt_user_photo", "https://yt3.example/p.jpg"},
                       {"yt_published_at", "2025-12-31T12:00:00Z"}}
        << "YouTube User"
        << "yesterday" << 4LL << 2LL << true << QUrl("https://yt3.example/p.jpg");
    // A bad picture address costs the comment its avatar and nothing more, unlike a bad time,
    // which rejects the whole list in load_data().
    QTest::newRow("video platform, a picture address that does not parse")
        << "youtube"
        << QJsonObject{{"yt_comment_id", "a"},
                       {"body", "b"},
                       {"like_count", 10},
                       {"yt_user_photo", "not a url"}}
        << "YouTube User"
        << "" << 10LL << 0LL << false << QUrl();
    // This address parses as a URL, so it is the scheme that rules it out. The one reply comes
    // from site_reply_count alone.
    QTest::newRow("video platform, a picture not over http(s): no avatar")
        << "youtube"
        << QJsonObject{{"yt_comment_id", "a"},
                       {"body", "b"},
                       {"yt_user_name", "@bass"},
                       {"yt_user_photo", "file:///etc/passwd"},
                       {"site_reply_count", 1}}
        << "@bass"
        << "" << 0LL << 1LL << false << QUrl();
    QTest::newRow("video platform, a script address: no avatar")
        << "youtube"
        << QJsonObject{{"yt_comment_id", "a"}, {"body", "b"}, {"yt_user_photo", "javascript:alert(1)"}}
        << "YouTube User"
        << "" << 0LL << 0LL << false << QUrl();
    // The same sums as for the video platform: 0 + 2 = 2 likes and 1 + 1 = 2 replies.
    QTest::newRow("social network") << "facebook"
                                    << QJsonObject{{"fb_comment_id", "f"},
                                                   {"body", "b"},
                                                   {"local_like_count", 2},
                                                   {"reply_count", 1},
                                                   {"site_reply_count", 1}}
                                    << "Facebook User"
                                    << "" << 2LL << 2LL << false << QUrl();
    // The row writes the count with every digit, which a double would round.
    QTest::newRow("video platform, the largest count")
        << "youtube" << QJsonObject{{"yt_comment_id", "a"}, {"body", "b"}, {"like_count", LLONG_MAX}}
        << "YouTube User"
        << "" << LLONG_MAX << 0LL << false << QUrl();
}

void TestPlayerComments::rowContents()
{
    QFETCH(QString, source);
    QFETCH(QJsonObject, comment);
    QFETCH(QString, author);
    QFETCH(QString, time);
    QFETCH(qint64, likes);
    QFETCH(qint64, replies);
    QFETCH(bool, hasAvatar);
    QFETCH(QUrl, avatar);
    const QJsonObject list{{"comments", QJsonArray{comment}}};
    // The endpoint not under test answers with nothing to show, so the comment is row 0 and the
    // only one. The site's reply keeps an empty list, as its comments key is expected, while the
    // mirrored reply may leave out a source and is just {}.
    f->site.setReply(
        "GET", "/api/get-site-comments.php",
        FakeReply::json(json(source == "site" ? list : QJsonObject{{"comments", QJsonArray()}})));
    f->site.setReply("GET", "/api/episode-comments.php",
                     FakeReply::json(json(source == "site" ? QJsonObject{} : QJsonObject{{source, list}})));
    auto model = loadedModel();
    QVERIFY(model);
    QCOMPARE(model->totalCommentCount(), 1);
    QCOMPARE(role(*model, 0, Role::KindRole).toString(), source);
    QCOMPARE(role(*model, 0, Role::AuthorNameRole).toString(), author);
    QCOMPARE(role(*model, 0, Role::BodyRole).toString(), "b");
    QCOMPARE(role(*model, 0, Role::TimeTextRole).toString(), time);
    QCOMPARE(role(*model, 0, Role::LikeCountRole).toLongLong(), likes);
    // Plain digits without group separators. For the largest count that is 9223372036854775807;
    // passed through a double it would end in 808.
    QCOMPARE(role(*model, 0, Role::LikeCountTextRole).toString(), QString::number(likes));
    QCOMPARE(role(*model, 0, Role::HasAvatarRole).toBool(), hasAvatar);
    QCOMPARE(role(*model, 0, Role::AvatarUrlRole).toUrl(), avatar);
    // The role carries a plain QObject pointer, which is null for the site's own comments because
    // only mirrored ones have a reply thread.
    auto *thread = qobject_cast<ExternalCommentReplyThreadModel *>(
        role(*model, 0, Role::ReplyThreadRole).value<QObject *>());
    QCOMPARE(thread != nullptr, source != "site");
    // The reply total is read from the thread, so a site row has none to compare. Nothing has been
    // expanded here, so the number comes from the comment's counts alone.
    if (thread)
        QCOMPARE(thread->shownCount(), int(replies));
}

void TestPlayerComments::minuteTick()
{
    // The second comment is 90 seconds old at the start and reads "1 minute ago", as ages round
    // down. One minute later it is 150 seconds old and reads 2. The third has no time and must
    // stay blank through every tick.
    f->site.setReply("GET", "/api/get-site-comments.php",
                     FakeReply::json(R"({"comments":[{"id":1,"body":"a","posted_at":"2026-01-01 11:55:00"},
                                                     {"id":2,"body":"b","posted_at":"2026-01-01 11:58:30"},
                                                     {"id":3,"body":"c"}]})"));
    f->site.setReply("GET", "/api/episode-comments.php", FakeReply::json("null"));
    auto model = loadedModel();
    QVERIFY(model);
    const auto times = [&] {
        QStringList texts;
        for (int row = 0; row < model->comments()->rowCount(); ++row)
            texts << role(*model, row, Role::TimeTextRole).toString();
        return texts;
    };
    QCOMPARE(times(), (QStringList{"5 minutes ago", "1 minute ago", ""}));
    const int requests = f->site.requests().size();
    // Created after the load, so each signal it counts comes from a tick of the clock.
    QSignalSpy changed(model->comments(), &QAbstractItemModel::dataChanged);

    // Within the minute nothing moves, though the clock does.
    f->clock.advance(59'999);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(times(), (QStringList{"5 minutes ago", "1 minute ago", ""}));
    // On the tick every row reads the one new "now" together, and nothing is fetched again.
    f->clock.advance(1);
    // One signal covers all the rows. Its third argument lists the changed roles, and naming the
    // time text alone spares views from reading the others again.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Role::TimeTextRole});
    QCOMPARE(times(), (QStringList{"6 minutes ago", "2 minutes ago", ""}));
    // Two days are 2 * 24 * 60 = 2880 minutes, and each one passed ticks once even when the clock
    // jumps. With the earlier tick that makes 2881 signals.
    f->clock.advance(2 * 24 * 3600 * 1000LL);
    QCOMPARE(changed.size(), 1 + 2 * 24 * 60);
    QCOMPARE(times(), (QStringList{"2 days ago", "2 days ago", ""}));
    QCOMPARE(f->site.requests().size(), requests);
    // After the jump, the "now" that the rows read must have caught up with the clock exactly.
    QCOMPARE(f->liveNow.now(), f->clock.now());
}

// The sent column also tells post() which path to take: when it is empty, the composer must refuse
// to send and the reply is never used.
void TestPlayerComments::post_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("sent"); // empty: nothing sent
    QTest::addColumn<QString>("error");

    QTest::newRow("trimmed at both ends, inner line break kept")
        << " \n first line\nsecond \t\n"
        << FakeReply::json(R"({"ok":true})") << "first line\nsecond"
        << "";
    // The reply has no ok key and still counts as success; it takes an explicit false to refuse.
    QTest::newRow("any reply that decodes") << "Great show" << FakeReply::json("{}") << "Great show"
                                            << "";
    // For a failed status the message is built from the code, and the "x" in the body is not
    // shown. The site's own text appears when a successful status carries ok false, as in the next
    // row.
    QTest::newRow("server error") << "Great show" << FakeReply::json(R"({"error":"x"})", 500) << "Great show"
                                  << "Server error (500)";
    QTest::newRow("refused with ok false")
        << "Great show" << FakeReply::json(R"({"ok":false,"error":"Slow down"})") << "Great show"
        << "Slow down";
    QTest::newRow("refused without a reason")
        << "Great show" << FakeReply::json(R"({"ok":false})") << "Great show"
        << "Could not post comment";
    QTest::newRow("only blanks") << " \n\t \n"
                                 << FakeReply::json(R"({"ok":true})") << ""
                                 << "";
}

void TestPlayerComments::post()
{
    QFETCH(QString, typed);
    QFETCH(FakeReply, reply);
    QFETCH(QString, sent);
    QFETCH(QString, error);
    QVERIFY(f->signIn());
    f->site.setReply("POST", "/api/post-comment.php", reply);
    auto model = loadedModel();
    QVERIFY(model);
    model->composer()->setText(typed);
    // Whether sending is possible depends on the trimmed text, so a box holding only blanks stays
    // disabled even though it is not empty.
    QCOMPARE(model->composer()->canSend(), !sent.isEmpty());
    model->sendComment();
    if (sent.isEmpty()) {
        Quiet::watch();
        QCOMPARE(f->requests("POST", "post-comment.php").size(), 0);
        QVERIFY(!model->composer()->isSending());
        return;
    }
    // Sending is on as soon as sendComment() returns, before any reply, and this blocks a second
    // press.
    QVERIFY(model->composer()->isSending());
    QVERIFY(!model->composer()->canSend());
    QTRY_VERIFY(!model->composer()->isSending());
    const auto posts = f->requests("POST", "post-comment.php");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
             (QJsonObject{{"videoId", "v1"}, {"body", sent}}));
    // Posting carries the member's token, while the loads of the comments go without it.
    QCOMPARE(posts.first().header("Authorization"), QByteArray("Bearer id-token-of-uid-7"));
    QCOMPARE(model->composer()->errorMessage().value_or(QString()), error);
    if (error.isEmpty()) {
        QCOMPARE(model->composer()->text(), QString());
        // One load on opening and one after the post. No wait is needed, because sending stays on
        // until that reload has ended.
        QCOMPARE(f->requests("GET", "get-site-comments.php").size(), 2);
    } else {
        // The text stays for another try, which clears the message when pressed.
        QCOMPARE(model->composer()->text(), typed);
        // A refused post does not reload the comments, so the first load remains the only one.
        QCOMPARE(f->requests("GET", "get-site-comments.php").size(), 1);
        // Held so that the cleared message can be seen while the second try is still pending, not
        // merely after it has succeeded.
        f->site.setReply("POST", "/api/post-comment.php", FakeReply::json(R"({"ok":true})").held());
        model->sendComment();
        QVERIFY(!model->composer()->errorMessage());
        QTRY_COMPARE(f->site.heldCount(), 1);
        f->site.releaseHeld();
        QTRY_VERIFY(!model->composer()->isSending());
    }
}

void TestPlayerComments::postKeepsSendingDuringTheReload()
{
    QVERIFY(f->signIn());
    f->site.setReply("POST", "/api/post-comment.php", FakeReply::json(R"({"ok":true})").held());
    auto model = loadedModel();
    QVERIFY(model);
    model->composer()->setText("Third!");
    model->sendComment();
    QTRY_COMPARE(f->site.heldCount(), 1);
    // The reload brings the new comment where the site puts it, and fails to bring the mirrored.
    f->site.setReply(
        "GET", "/api/get-site-comments.php",
        FakeReply::json(R"({"comments":[{"id":2103,"body":"Third!"},{"id":2101,"body":"a"}]})").held());
    // Replaced only now that the first load is done, so this failure meets the reload and not the
    // opening of the page.
    f->site.setReply("GET", "/api/episode-comments.php", FakeReply::json("{}", 502));
    f->site.releaseHeld();
    // The held reply is now the reload's site list; the post itself was released just above. From
    // here the text is already cleared but sending is still on.
    QTRY_COMPARE(f->site.heldCount(), 1);
    QCOMPARE(model->composer()->text(), QString());
    QVERIFY(model->composer()->isSending());
    QVERIFY(!model->composer()->canSend());
    QCOMPARE(model->totalCommentCount(), 4); // nothing inserted locally
    f->site.releaseHeld();
    QTRY_VERIFY(!model->composer()->isSending());
    // The mirrored rows are gone because their reload failed: the new result replaces the old list
    // as a whole, from four rows to two.
    QCOMPARE(rows(model->comments()), (QStringList{"site:2103", "site:2101"}));
    QVERIFY(!model->isLoadingComments());
}

void TestPlayerComments::reactions()
{
    // Both reactions that get through are answered with a failure, so the end of the test can
    // check that the page ignores it.
    f->site.setReply("POST", "/api/video-comment-react.php", FakeReply::json(R"({"error":"x"})", 500));
    QVERIFY(f->signOut());
    auto model = loadedModel();
    QVERIFY(model);
    model->reactToComment(0, "fire"); // signed out: no reactions
    QVERIFY(f->signIn());
    model->reactToComment(1, "rock");
    model->reactToComment(1, "rock"); // again: sent again
    model->reactToComment(2, "fire"); // a mirrored comment has none
    model->reactToComment(0, "love"); // not a reaction
    // Of the five calls just the two "rock" ones may reach the site. This wait would pass even if
    // a wrong third request were about to follow, so the count is checked again after the pause.
    QTRY_COMPARE(f->requests("POST", "video-comment-react.php").size(), 2);
    Quiet::watch();
    const auto posts = f->requests("POST", "video-comment-react.php");
    QCOMPARE(posts.size(), 2);
    for (const auto &p : posts) {
        QCOMPARE(QJsonDocument::fromJson(p.body).object(),
                 (QJsonObject{{"item_type", "video_comment"}, {"item_id", 2102}, {"reaction", "rock"}}));
        QCOMPARE(p.header("Authorization"), QByteArray("Bearer id-token-of-uid-7"));
    }
    // The failures change nothing on the page.
    QCOMPARE(rows(model->comments()),
             (QStringList{"site:2101", "site:2102", "youtube:UgzA", "facebook:fb_1"}));
    QVERIFY(!model->composer()->errorMessage());
}

// Rows 0 and 3 are a site comment and a mirrored one: copying goes by row number whatever the
// source, and takes the body rather than the rendered text.
void TestPlayerComments::copyText()
{
    auto model = loadedModel();
    QVERIFY(model);
    model->copyCommentText(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), "That **solo** though."); // the markup as written
    model->copyCommentText(3);
    QCOMPARE(QGuiApplication::clipboard()->text(), "Next one?");
}

// liked is the state before the press; endLiked and endCount are what remains once the reply has
// been handled.
void TestPlayerComments::externalLike_data()
{
    QTest::addColumn<bool>("liked");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("endLiked");
    QTest::addColumn<int>("endCount");
    // The comment shows 3 + 1 = 4.
    QTest::newRow("like: the site's reply wins")
        << false << FakeReply::json(R"({"ok":true,"liked":true,"like_count":9})") << true << 9;
    QTest::newRow("the site says not liked")
        << false << FakeReply::json(R"({"ok":true,"liked":false,"like_count":4})") << false << 4;
    QTest::newRow("unlike") << true << FakeReply::json(R"({"ok":true,"liked":false,"like_count":3})") << false
                            << 3;
    // The reply claims a like and a count of 9, but ok false makes both void, so the comment
    // returns to its 4.
    QTest::newRow("ok false undoes") << false
                                     << FakeReply::json(R"({"ok":false,"liked":true,"like_count":9})")
                                     << false << 4;
    QTest::newRow("failure undoes") << false << FakeReply::json("{}", 500) << false << 4;
    QTest::newRow("failed unlike undoes") << true << FakeReply::json("{}", 503) << true << 4;
    // like_count is missing, so the liked value that did arrive is not applied either: a reply
    // counts in full or not at all.
    QTest::newRow("a reply missing a key undoes")
        << false << FakeReply::json(R"({"ok":true,"liked":true})") << false << 4;
}

void TestPlayerComments::externalLike()
{
    QFETCH(bool, liked);
    QFETCH(FakeReply, reply);
    QFETCH(bool, endLiked);
    QFETCH(int, endCount);
    QVERIFY(f->signIn());
    f->site.setReply("GET", "/api/get-my-external-comment-likes.php",
                     FakeReply::json(liked ? R"({"liked_ids":["UgzA"]})" : R"({"liked_ids":[]})"));
    f->site.setReply("POST", "/api/like-external-comment.php", reply.held());
    auto model = loadedModel();
    QVERIFY(model);
    const int row = 2;
    // The liked ids come by a request of their own that loadedModel() does not wait for, hence the
    // retrying check.
    QTRY_COMPARE(role(*model, row, Role::IsLikedRole).toBool(), liked);
    // The count is 4 whether or not the member's like is listed; a listed like adds nothing to it.
    QCOMPARE(role(*model, row, Role::LikeCountRole).toInt(), 4);

    model->likeCommentAt(row);
    // At once, before the reply.
    QCOMPARE(role(*model, row, Role::IsLikedRole).toBool(), !liked);
    // The change shows before the site answers: a like goes from 4 to 5, an unlike from 4 to 3.
    // The reply then sets the final count or brings back the 4.
    QCOMPARE(role(*model, row, Role::LikeCountRole).toInt(), liked ? 3 : 5);
    QVERIFY(role(*model, row, Role::IsLikingRole).toBool());
    model->likeCommentAt(row); // the button waits for the first toggle
    QTRY_COMPARE(f->site.heldCount(), 1);
    const auto posts = f->requests("POST", "like-external-comment.php");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
             (QJsonObject{{"commentId", "UgzA"}, {"source", "youtube"}}));
    QCOMPARE(posts.first().header("Authorization"), QByteArray("Bearer id-token-of-uid-7"));

    f->site.releaseHeld();
    // The flag drops once the reply has been handled, so the state read after this is final.
    QTRY_VERIFY(!role(*model, row, Role::IsLikingRole).toBool());
    QCOMPARE(role(*model, row, Role::IsLikedRole).toBool(), endLiked);
    QCOMPARE(role(*model, row, Role::LikeCountRole).toInt(), endCount);
    // The other source's comment is untouched.
    QCOMPARE(role(*model, 3, Role::LikeCountRole).toInt(), 0);
    QVERIFY(!role(*model, 3, Role::IsLikedRole).toBool());
}

void TestPlayerComments::toggledCountSurvivesReload()
{
    QVERIFY(f->signIn());
    f->site.setReply("POST", "/api/like-external-comment.php",
                     FakeReply::json(R"({"ok":true,"liked":true,"like_count":9})"));
    auto model = loadedModel();
    QVERIFY(model);
    model->likeCommentAt(3); // the social-network comment, from 0
    QCOMPARE(role(*model, 3, Role::LikeCountRole).toInt(), 1);
    QTRY_COMPARE(role(*model, 3, Role::LikeCountRole).toInt(), 9);
    QCOMPARE(QJsonDocument::fromJson(f->requests("POST", "like-external-comment.php").first().body).object(),
             (QJsonObject{{"commentId", "fb_1"}, {"source", "facebook"}}));

    f->site.setReply(
        "GET", "/api/episode-comments.php",
        FakeReply::json(
            R"({"facebook":{"comments":[{"fb_comment_id":"fb_1","body":"x","like_count":50}]}})"));
    model->loadComments();
    // The new list has 2 + 1 = 3 rows instead of 4, so this count shows that the reload is in and
    // no longer the old list.
    QTRY_COMPARE(model->totalCommentCount(), 3);
    // The site now says 50, yet the 9 from the toggle's reply stays. With the youtube comment
    // gone, fb_1 has moved from row 3 to row 2, so the toggled state follows the comment and not
    // its row number.
    QCOMPARE(role(*model, 2, Role::LikeCountRole).toInt(), 9);
    QVERIFY(role(*model, 2, Role::IsLikedRole).toBool());
}

void TestPlayerComments::likedIds_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("youtubeLiked");
    QTest::addColumn<bool>("facebookLiked");
    QTest::newRow("both listed") << true << FakeReply::json(R"({"liked_ids":["UgzA","fb_1"]})") << true
                                 << true;
    // Ids must match exactly: neither a prefix nor another letter case counts as UgzA.
    QTest::newRow("plain ids only") << true << FakeReply::json(R"({"liked_ids":["yt-UgzA","ugza"]})") << false
                                    << false;
    QTest::newRow("failure") << true << FakeReply::json("{}", 500) << false << false;
    QTest::newRow("does not decode") << true << FakeReply::json(R"({"liked":["UgzA"]})") << false << false;
    QTest::newRow("signed out: not asked")
        << false << FakeReply::json(R"({"liked_ids":["UgzA"]})") << false << false;
}

void TestPlayerComments::likedIds()
{
    QFETCH(bool, signedIn);
    QFETCH(FakeReply, reply);
    QFETCH(bool, youtubeLiked);
    QFETCH(bool, facebookLiked);
    QVERIFY(signedIn ? f->signIn() : f->signOut());
    f->site.setReply("GET", "/api/get-my-external-comment-likes.php", reply);
    auto model = loadedModel("v 1");
    QVERIFY(model);
    // Signed out, the expected number of liked-id requests is zero, which cannot be waited for.
    // Another request of the same page shows instead that its loads have gone out, and the pause
    // after it leaves room for an unwanted one to appear.
    QTRY_COMPARE(f->requests("GET", "related.php").size(), 1);
    Quiet::watch();
    const auto loads = f->requests("GET", "get-my-external-comment-likes.php");
    QCOMPARE(loads.size(), signedIn ? 1 : 0);
    if (signedIn) {
        QCOMPARE(loads.first().query, (QMap<QString, QString>{{"v", "v 1"}}));
        QVERIFY(loads.first().hasHeader("Authorization"));
    }
    QCOMPARE(role(*model, 2, Role::IsLikedRole).toBool(), youtubeLiked);
    QCOMPARE(role(*model, 3, Role::IsLikedRole).toBool(), facebookLiked);

    // Signed out, every like button stays off; signing in loads nothing again.
    if (!signedIn) {
        // This press must be dropped, not remembered: the sign-in that follows may not send it
        // late.
        model->likeCommentAt(2);
        QVERIFY(f->signIn());
        Quiet::watch();
        QCOMPARE(f->requests("POST", "like-external-comment.php").size(), 0);
        QCOMPARE(f->requests("GET", "get-my-external-comment-likes.php").size(), 0);
    }
}

void TestPlayerComments::replyThreads()
{
    QVERIFY(f->signIn());
    auto model = loadedModel();
    QVERIFY(model);
    QCOMPARE(model->replyThreadAt(0), nullptr);
    ExternalCommentReplyThreadModel *thread = model->replyThreadAt(2);
    QVERIFY(thread);
    QCOMPARE(model->replyThreadAt(2), thread); // kept while the row scrolls away and back
    QVERIFY(thread->isSignedIn());
    // The count is known from the comment before the thread has fetched any replies.
    QCOMPARE(thread->shownCount(), 2);
    QSignalSpy changed(model->comments(), &QAbstractItemModel::dataChanged);

    // The thread asks the site with the comment's own source and id.
    f->site.setReply("GET", "/api/episode-comment-replies.php", FakeReply::json(R"({"replies":[]})"));
    // Expanding is what makes the thread fetch, so its reply had to be set first.
    thread->toggleExpanded();
    QTRY_COMPARE(f->requests("GET", "episode-comment-replies.php").size(), 1);
    QCOMPARE(f->requests("GET", "episode-comment-replies.php").first().query,
             (QMap<QString, QString>{{"source", "youtube"}, {"comment_id", "UgzA"}}));

    // Signing out gives the rows threads without a composer.
    QVERIFY(f->signOut());
    // The change has to be announced through the list model, or views would go on using the
    // threads they already have.
    QVERIFY(!changed.isEmpty());
    // Threads are asked for again after the sign-out; the pointer taken earlier is not used past
    // that point.
    ExternalCommentReplyThreadModel *signedOut = model->replyThreadAt(3);
    QVERIFY(signedOut && !signedOut->isSignedIn());
    QVERIFY(!model->replyThreadAt(2)->isSignedIn());
}

void TestPlayerComments::likeOutlivesThePage()
{
    QVERIFY(f->signIn());
    f->site.setReply("POST", "/api/like-external-comment.php",
                     FakeReply::json(R"({"ok":true,"liked":true,"like_count":9})").held());
    auto model = loadedModel();
    QVERIFY(model);
    model->likeCommentAt(2);
    model->composer()->setText("Bye");
    f->site.setReply("POST", "/api/post-comment.php", FakeReply::json(R"({"ok":true})").held());
    model->sendComment();
    // Both requests must have reached the site before the page goes, or the test would not cover
    // replies that arrive after it.
    QTRY_COMPARE(f->site.heldCount(), 2);
    model.reset();
    // Both still reach the site; nothing is written into the gone page.
    f->site.releaseHeld();
    Quiet::watch();
    QCOMPARE(f->requests("POST", "like-external-comment.php").size(), 1);
    // Only the load on opening: a successful post normally reloads the comments, but here no page
    // is left to do it for.
    QCOMPARE(f->requests("GET", "get-site-comments.php").size(), 1);
}

// Supplies main() with an application object, which the clipboard in copyText() needs. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestPlayerComments)
#include "tst_playercomments.moc"
