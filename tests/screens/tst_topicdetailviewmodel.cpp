// The topic page's model against the fake site, with the real session store and API client.
#include "PlayerFixture.h"
#include "Quiet.h"
#include "TopicDetailViewModel.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

// Drives a TopicDetailViewModel through loads, clicks, paging and teardown against scripted
// replies, and checks both the requests that reach the fake site and the state the model then
// shows. Each test row gets a fresh fixture with default GET replies from init(). makeModel()
// builds a model that has loaded nothing, while loadedModel() waits for the loads and empties the
// request log. Replies and the sign-in have to be in place before the call that needs them. A held
// reply freezes a request in flight so that the state in between can be checked before
// releaseHeld(). FakeReply is declared a metatype so that it can be a column of the data tables.
Q_DECLARE_METATYPE(FakeReply)

namespace {

// The number is also spelled out in the expected queries ("42"), in the vote keys ("topic_42") and
// in the copied link, so a change here has to be made there too.
constexpr qint64 kTopicId = 42;
const QString kTopic = QStringLiteral("/api/vazavar/topic.php");
const QString kComments = QStringLiteral("/api/vazavar/comments.php");
const QString kVotes = QStringLiteral("/api/vazavar/my-votes.php");
const QString kReact = QStringLiteral("/api/vazavar/react.php");
const QString kSubscribe = QStringLiteral("/api/vazavar/subscribe.php");
const QString kSave = QStringLiteral("/api/vazavar/save-topic.php");
const QString kDelete = QStringLiteral("/api/vazavar/delete-topic.php");

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Many expectations rest on these values: the score 17, the count 1234 behind "Comments (1234)",
// and the creation time behind the date text. There is one related episode and one related topic,
// so index 0 is valid in both lists and index 1 is out of range. Tests that need another title or
// author pass it in, and others insert keys over the defaults.
QJsonObject topicRecord(const QString &title = QStringLiteral("Heaviest riff"), const QString &uid = "uid-1")
{
    return {{"id", kTopicId},
            {"uid", uid},
            {"title", title},
            {"body", "**Loud**"},
            {"vote_score", 17},
            {"comment_count", 1234},
            {"view_count", 99},
            {"category", "gear_talk"},
            {"created_at", "2024-05-01T18:30:05Z"},
            {"related_episodes",
             QJsonArray{
                 QJsonObject{{"video_id", "v2"}, {"title", "Low Tide"}, {"thumbnail", "/uploads/v2.jpg"}}}},
            {"related_topics",
             QJsonArray{QJsonObject{{"id", 7}, {"slug_url", "/vazavar/7"}, {"title", "Other"}}}}};
}

// Wraps the record under the "topic" key, the envelope in which the model expects it.
QByteArray topicReply(const QJsonObject &topic = topicRecord())
{
    return json({{"topic", topic}});
}

// Leaves out display_name, handle and reply_count, which is why a plain comment shows as
// "Anonymous" with 0 replies in commentRows(). Its uid "u" differs from the signed-in member's
// "uid-7", so it is never the member's own.
QJsonObject comment(qint64 id, qint64 depth = 0)
{
    return {{"id", id},    {"depth", depth},  {"uid", "u"},
            {"body", "B"}, {"vote_score", 0}, {"created_at", "2024-05-01T18:30:05Z"}};
}

// The total is 99 whatever ids are given, and differs from the topic's own count of 1234, so a
// heading that took its number from the list would be noticed. page and pages decide whether there
// is more to load: 1 of 3 has more, 1 of 1 has not.
QByteArray commentsReply(QList<qint64> ids, int page, int pages)
{
    QJsonArray list;
    for (qint64 id : ids)
        list.append(comment(id));
    return json({{"comments", list}, {"total", 99}, {"page", page}, {"pages", pages}});
}

// Keeps row order and repeats, which deleteComment() needs to tell {1, 2, 3, 2} from {1, 2, 3}.
QList<qint64> commentIds(const TopicDetailViewModel &model)
{
    QList<qint64> ids;
    for (const VazaVarComment &c : model.comments()->rows()->comments())
        ids << c.id;
    return ids;
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function and again
// for each row of its _data table. A slot ending in _data supplies rows and is not run as a test
// itself.
class TestTopicDetailViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadGroup_data();
    void loadGroup();
    void myVoteKey_data();
    void myVoteKey();
    void failedTopicLoadThenRetry();
    void undecodableTopicShowsTheError();
    void shownTopicSurvivesAFailedReload();
    void leavingAppliesNothing();
    void toggles_data();
    void toggles();
    void overlappingClicksLastToFinishDecides();
    void ownership_data();
    void ownership();
    void reportSendsTheTarget();
    void deleteTopic_data();
    void deleteTopic();
    void actionsOutliveThePage();
    void commentActionsOutliveThePage();
    void relatedSelections_data();
    void relatedSelections();
    void topicTexts();
    void commentPaging();
    void copyLink();
    void votes_data();
    void votes();
    void voteAndLoadOrders_data();
    void voteAndLoadOrders();
    void topicReactions();
    void commentReactions();
    void postComment_data();
    void postComment();
    void editComment_data();
    void editComment();
    void deleteComment_data();
    void deleteComment();
    void commentRows();
    void countsKeepEveryDigit();

private:
    // The host flags say which actions the surroundings offer, in the order back, video, topic:
    // deleteTopic() varies the first, relatedSelections() the other two.
    std::unique_ptr<TopicDetailViewModel> makeModel(TopicDetailViewModel::Host host = {true, true, true});
    std::unique_ptr<TopicDetailViewModel> loadedModel(TopicDetailViewModel::Host host = {true, true, true});
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return f->site.requests(method, path);
    }

    // Holds the settings the fixtures write. It lives as long as the test object and removes its
    // directory when destroyed.
    QTemporaryDir m_config;
    // Models keep plain pointers into this fixture, so a model must be gone before cleanup()
    // resets it. Tests ensure that by holding their model in a local variable.
    std::unique_ptr<PlayerFixture> f;
};

void TestTopicDetailViewModel::initTestCase()
{
    // Set before init() builds the first fixture, so that settings are looked up under the
    // temporary directory and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // Locale and time zone are pinned because topicTexts() compares a formatted date: 18:30:05Z
    // has to read "6:30 PM" on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qputenv("TZ", "UTC");
}

void TestTopicDetailViewModel::init()
{
    f = std::make_unique<PlayerFixture>();
    f->site.setReply("GET", kTopic, FakeReply::json(topicReply()));
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({1, 2}, 1, 3)));
    // The second key shares a prefix with "topic_42" and carries the opposite vote, so a loose key
    // match would show 1 instead of -1.
    f->site.setReply("GET", kVotes, FakeReply::json(R"({"votes":{"topic_42":-1,"topic_4":1}})"));
    f->site.setReply("GET", kReact, FakeReply::json(R"({"counts":{"fire":3},"my_reaction":"fire"})"));
    f->site.setReply("GET", kSubscribe, FakeReply::json(R"({"ok":true,"subscribed":true})"));
    f->site.setReply("GET", kSave, FakeReply::json(R"({"ok":true,"saved":true})"));
}

void TestTopicDetailViewModel::cleanup()
{
    // Dropping the fixture after each row keeps scripted replies, the request log and the sign-in
    // from reaching the next one.
    f.reset();
}

// Borrows the client, store and clock from the fixture and starts no request. The caller begins
// loading with appear() or loadAll(), and can check the untouched model before that.
std::unique_ptr<TopicDetailViewModel> TestTopicDetailViewModel::makeModel(TopicDetailViewModel::Host host)
{
    return std::make_unique<TopicDetailViewModel>(
        TopicDetailViewModel::Dependencies{f->client.get(), f->store.get(), f->settings->siteBaseURL(),
                                           &f->clock},
        kTopicId, host);
}

// Script the GET replies and sign in before calling this, because the loads run to their end
// inside it. Scripts set afterwards affect later requests only.
std::unique_ptr<TopicDetailViewModel> TestTopicDetailViewModel::loadedModel(TopicDetailViewModel::Host host)
{
    auto model = makeModel(host);
    QCoro::waitFor(model->loadAll());
    // With the first loads dropped from the log, a count such as requests().size() == 1 refers to
    // what the test itself set off.
    f->site.clearRequests();
    return model;
}

void TestTopicDetailViewModel::loadGroup_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed out") << false;
    QTest::newRow("signed in") << true;
}

// Six loads at once signed in, three signed out; the member's token only where it belongs.
void TestTopicDetailViewModel::loadGroup()
{
    QFETCH(bool, signedIn);
    if (signedIn)
        QVERIFY(f->signIn());
    auto model = makeModel();
    // A model that has not been asked to load yet already reports Loading, so the page does not
    // start on an empty or failed view.
    QCOMPARE(model->displayState(), TopicDetailViewModel::Loading);
    model->appear();
    // The score stays 17 for the signed-in row although the member's vote is -1: the site's score
    // already includes that vote and is not adjusted on load. The checks further down do not wait
    // again, so they count on the whole group having been applied once the score shows.
    QTRY_COMPARE(model->vote()->displayScore(), 17);

    const QMap<QString, QMap<QString, QString>> expected{
        {kTopic, {{"id", "42"}}},
        {kComments, {{"topic_id", "42"}, {"page", "1"}, {"limit", "20"}}},
        {kReact, {{"item_type", "topic"}, {"item_id", "42"}}},
        {kVotes, {{"topic_id", "42"}}},
        {kSubscribe, {{"topic_id", "42"}}},
        {kSave, {{"topic_id", "42"}}},
    };
    QStringList paths;
    for (const RecordedRequest &r : f->site.requests()) {
        QCOMPARE(r.method, QByteArray("GET"));
        // The whole query is compared, so a surplus parameter fails too. A path outside the map
        // yields an empty expectation, and its name is then caught by the comparison of paths.
        QCOMPARE(r.query, expected.value(r.path));
        // The topic and the comments are public and go without the token even when signed in.
        // Reactions are asked for in both cases, with the token only when there is a member.
        const bool member = r.path != kTopic && r.path != kComments;
        QCOMPARE(r.hasHeader("Authorization"), signedIn && member);
        paths << r.path;
    }
    // The loads run at the same time and may arrive in any order, so both lists are sorted. They
    // stay lists and not sets, so a request sent twice is noticed.
    paths.sort();
    QStringList wanted = signedIn ? expected.keys() : QStringList{kComments, kReact, kTopic};
    wanted.sort();
    QCOMPARE(paths, wanted);

    QCOMPARE(model->displayState(), TopicDetailViewModel::Page);
    QCOMPARE(commentIds(*model), (QList<qint64>{1, 2}));
    QCOMPARE(model->comments()->page(), 1);
    QCOMPARE(model->comments()->pages(), 3);
    QCOMPARE(model->reactionCounts()->fire, 3);
    QCOMPARE(model->myReaction(), "fire");
    // Signed out, the scripted vote of -1 is never fetched and the value stays at its initial 0.
    // The same holds for the two flags below.
    QCOMPARE(model->vote()->myVote(), signedIn ? -1 : 0);
    QCOMPARE(model->isSubscribed(), signedIn);
    QCOMPARE(model->isSaved(), signedIn);
}

void TestTopicDetailViewModel::myVoteKey_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("vote");
    QTest::newRow("this topic") << QByteArray(R"({"votes":{"topic_42":1}})") << qint64(1);
    // One key has a number that is a prefix of 42, the other has the right number but belongs to a
    // comment. Neither may count as this topic's vote.
    QTest::newRow("other items only")
        << QByteArray(R"({"votes":{"topic_4":1,"comment_42":-1}})") << qint64(0);
    QTest::newRow("none") << QByteArray(R"({"votes":{}})") << qint64(0);
    // votes is an array here where an object is expected, so decoding fails and the vote keeps the
    // value it had, 0 on a new model.
    QTest::newRow("undecodable keeps the value") << QByteArray(R"({"votes":[]})") << qint64(0);
}

void TestTopicDetailViewModel::myVoteKey()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, vote);
    QVERIFY(f->signIn());
    f->site.setReply("GET", kVotes, FakeReply::json(reply));
    auto model = makeModel();
    QCoro::waitFor(model->loadAll());
    QCOMPARE(model->vote()->myVote(), vote);
}

// The error view while no topic is shown; Retry reloads the topic and the comments only.
void TestTopicDetailViewModel::failedTopicLoadThenRetry()
{
    QVERIFY(f->signIn());
    // Queued, so it is served ahead of the standing reply that init() set for this path.
    f->site.queueReply("GET", kTopic, FakeReply::json(R"({"ok":false,"error":"Not found"})", 404));
    // An object without the comment fields cannot be decoded, so the comments fail along with the
    // topic and no rows appear.
    f->site.setReply("GET", kComments, FakeReply::json("{}"));
    auto model = makeModel();
    QCoro::waitFor(model->loadAll());
    QCOMPARE(model->displayState(), TopicDetailViewModel::Failed);
    // The text comes from the status code; the "Not found" in the body is not used.
    QCOMPARE(model->errorMessage(), "Server error (404)");
    QCOMPARE(model->vote()->displayScore(), 0);
    QVERIFY(!model->comments()->hasRows());

    f->site.clearRequests();
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({5}, 1, 1)));
    // Holding the topic keeps the reload in flight, so the return to Loading and the cleared error
    // can be seen before the reply arrives.
    f->site.setReply("GET", kTopic, FakeReply::json(topicReply()).held());
    model->retry();
    QTRY_COMPARE(f->site.heldCount(), 1);
    QCOMPARE(model->displayState(), TopicDetailViewModel::Loading);
    QVERIFY(!model->errorMessage());
    f->site.releaseHeld();
    QTRY_COMPARE(commentIds(*model), QList<qint64>{5});
    QCOMPARE(model->displayState(), TopicDetailViewModel::Page);
    QCOMPARE(model->vote()->displayScore(), 17);
    QStringList paths;
    for (const RecordedRequest &r : f->site.requests())
        paths << r.path;
    // Not sorted here, unlike in loadGroup(): the topic's request has to reach the site before the
    // comments'. Votes, reactions, subscription and saved state are absent even though a member is
    // signed in.
    QCOMPARE(paths, (QStringList{kTopic, kComments}));
}

void TestTopicDetailViewModel::undecodableTopicShowsTheError()
{
    // A 200 reply that lacks required fields counts as a failed load, and the message names a
    // missing field, here uid.
    f->site.setReply("GET", kTopic, FakeReply::json(R"({"topic":{"id":42}})"));
    auto model = makeModel();
    QCoro::waitFor(model->loadAll());
    QCOMPARE(model->displayState(), TopicDetailViewModel::Failed);
    QVERIFY2(model->errorMessage()->contains("uid"), qPrintable(*model->errorMessage()));
    // Comments that came without their topic wait for it.
    QCOMPARE(commentIds(*model), (QList<qint64>{1, 2}));
}

void TestTopicDetailViewModel::shownTopicSurvivesAFailedReload()
{
    auto model = loadedModel();
    f->site.setReply("GET", kTopic, FakeReply::json("{}", 500));
    QSignalSpy state(model.get(), &TopicDetailViewModel::loadStateChanged);
    // Announces that the topic was edited, which starts a reload while the old topic stays in
    // place.
    model->topicEdited();
    QTRY_VERIFY(!model->isLoadingTopic());
    // A topic already shown outranks a load error: the state stays Page with the old title, and
    // the error is only available beside it as errorMessage().
    QCOMPARE(model->displayState(), TopicDetailViewModel::Page);
    QCOMPARE(model->title(), "Heaviest riff");
    QCOMPARE(model->errorMessage(), "Server error (500)");
    // The edit reload asks for the topic only.
    QCOMPARE(f->site.requests().size(), 1);

    f->site.setReply("GET", kTopic, FakeReply::json(topicReply(topicRecord("Edited"))));
    model->topicEdited();
    QTRY_COMPARE(model->title(), "Edited");
}

// Once the page has left, replies of its loads and of Retry write nothing.
void TestTopicDetailViewModel::leavingAppliesNothing()
{
    f->site.setReply("GET", kTopic, FakeReply::json(topicReply()).held());
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({1}, 1, 1)).held());
    auto model = makeModel();
    model->appear();
    // Signed out there are three loads. The reaction load is answered at once, and the two held
    // ones are still running when the page leaves.
    QTRY_COMPARE(f->site.heldCount(), 2);
    model->retire();
    f->site.releaseHeld();
    // The loading flag is still lowered after retire(), which gives the test something to wait
    // for; the reply's content is what gets dropped.
    QTRY_VERIFY(!model->isLoadingTopic());
    Quiet::watch();
    QVERIFY(!model->topic());
    QVERIFY(!model->errorMessage());
    QVERIFY(!model->comments()->hasRows());
}

void TestTopicDetailViewModel::toggles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("expected"); // from false, after one click
    // Adds five outcomes for each toggle, all from one click on a value of false. A reply without
    // "ok" is accepted and its key decides. An "ok" of false, a missing key or an HTTP error puts
    // back the value from before the click, even where the key says true.
    const auto rows = [](const char *name, const QString &path, const char *key) {
        const QByteArray k(key);
        QTest::addRow("%s agrees", name)
            << path << FakeReply::json("{\"ok\":true,\"" + k + "\":true}") << true;
        QTest::addRow("%s disagrees", name) << path << FakeReply::json("{\"" + k + "\":false}") << false;
        QTest::addRow("%s ok false", name)
            << path << FakeReply::json("{\"ok\":false,\"" + k + "\":true}") << false;
        QTest::addRow("%s without the key", name) << path << FakeReply::json(R"({"ok":true})") << false;
        QTest::addRow("%s http 500", name) << path << FakeReply::json(R"({"ok":false})", 500) << false;
    };
    rows("subscribe", kSubscribe, "subscribed");
    rows("save", kSave, "saved");
}

void TestTopicDetailViewModel::toggles()
{
    QFETCH(QString, path);
    QFETCH(FakeReply, reply);
    QFETCH(bool, expected);
    QVERIFY(f->signIn());
    // Both flags have to start out false, against the true that init() scripts, because the
    // table's expectations are counted from there.
    f->site.setReply("GET", kSubscribe, FakeReply::json(R"({"subscribed":false})"));
    f->site.setReply("GET", kSave, FakeReply::json(R"({"saved":false})"));
    auto model = loadedModel();
    const bool subscribe = path == kSubscribe;
    const auto state = [&] { return subscribe ? model->isSubscribed() : model->isSaved(); };
    QVERIFY(!state());

    // Held so that the value set by the click itself can be checked while the site has not
    // answered yet.
    f->site.setReply("POST", path, reply.held());
    subscribe ? model->toggleSubscribeAction() : model->toggleSaveAction();
    QVERIFY(state()); // at once
    QTRY_COMPARE(f->site.heldCount(), 1);
    const RecordedRequest sent = requests("POST", path).first();
    QCOMPARE(QJsonDocument::fromJson(sent.body).object(), (QJsonObject{{"topicId", kTopicId}}));
    QVERIFY(sent.hasHeader("Authorization"));
    f->site.releaseHeld();
    QTRY_COMPARE(state(), expected);
    // QTRY_COMPARE stops at the first match, and in a row that expects true the value set by the
    // click matches already. The second look after Quiet::watch() would catch a reply that changes
    // it later.
    Quiet::watch();
    QCOMPARE(state(), expected);
    QCOMPARE(model->isSubscribed() || model->isSaved(), expected); // the other one untouched
}

// No guard: each click sends, and the reply that ends last decides.
void TestTopicDetailViewModel::overlappingClicksLastToFinishDecides()
{
    QVERIFY(f->signIn());
    f->site.setReply("GET", kSubscribe, FakeReply::json(R"({"subscribed":false})"));
    auto model = loadedModel();
    // Queued replies are handed out in the order of the requests, so the first click gets the held
    // "true" and the second the immediate "false".
    f->site.queueReply("POST", kSubscribe, FakeReply::json(R"({"subscribed":true})").held());
    f->site.queueReply("POST", kSubscribe, FakeReply::json(R"({"subscribed":false})"));
    model->toggleSubscribeAction(); // false -> true, held
    model->toggleSubscribeAction(); // true -> false, answered
    QTRY_COMPARE(requests("POST", kSubscribe).size(), 2);
    QTRY_COMPARE(f->site.heldCount(), 1);
    Quiet::watch();
    // The second click's answer has been applied and the first is still held. Releasing it then
    // sets the flag back to true, although that click is the older one.
    QVERIFY(!model->isSubscribed());
    f->site.releaseHeld();
    QTRY_VERIFY(model->isSubscribed());

    // A failure restores the value its own click saw.
    f->site.queueReply("POST", kSubscribe, FakeReply::json("{}", 500).held());
    // The flag is true as this click starts, so the 500 brings back true after the optimistic
    // false.
    model->toggleSubscribeAction(); // true -> false
    QVERIFY(!model->isSubscribed());
    QTRY_COMPARE(f->site.heldCount(), 1);
    f->site.releaseHeld();
    QTRY_VERIFY(model->isSubscribed());
}

void TestTopicDetailViewModel::ownership_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("own");
    // The author matches the member that signIn() would give, so this row shows that ownership
    // needs a session and not just a matching uid.
    QTest::newRow("signed out") << false << "uid-7" << false;
    QTest::newRow("author") << true << "uid-7" << true;
    QTest::newRow("other member") << true << "uid-1" << false;
    // Uids are compared with regard to case: "UID-7" is not "uid-7".
    QTest::newRow("another case") << true << "UID-7" << false;
}

// Which header buttons and menu items show follows these two.
void TestTopicDetailViewModel::ownership()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, author);
    QFETCH(bool, own);
    if (signedIn)
        QVERIFY(f->signIn());
    f->site.setReply("GET", kTopic, FakeReply::json(topicReply(topicRecord("T", author))));
    auto model = loadedModel();
    QCOMPARE(model->isSignedIn(), signedIn);
    QCOMPARE(model->isOwnTopic(), own);
    QCOMPARE(model->showsComposer(), signedIn);

    // Signing out while the page is open takes the member's actions away.
    QSignalSpy member(model.get(), &TopicDetailViewModel::memberChanged);
    // The model has to follow the session store while it is open: signing out emits memberChanged,
    // and the three values drop to false without a reload.
    if (signedIn) {
        QVERIFY(f->signOut());
        QVERIFY(member.count() > 0);
        QVERIFY(!model->isSignedIn() && !model->isOwnTopic() && !model->showsComposer());
    }
}

void TestTopicDetailViewModel::reportSendsTheTarget()
{
    QVERIFY(f->signIn());
    auto model = loadedModel();
    f->site.setReply("POST", "/api/report.php",
                     FakeReply::json(R"({"ok":false,"error":"Already reported"})"));
    // The site answers with "ok": false. A refused report leaves the page as it is and does not
    // turn into the error view.
    model->reportTopic();
    QTRY_COMPARE(requests("POST", "/api/report.php").size(), 1);
    const RecordedRequest sent = requests("POST", "/api/report.php").first();
    // The objects are compared whole, so an additional key in the body fails as well as a wrong
    // value.
    QCOMPARE(QJsonDocument::fromJson(sent.body).object(),
             (QJsonObject{
                 {"target_type", "vazavar_topic"}, {"target_id", kTopicId}, {"reason", "inappropriate"}}));
    QVERIFY(sent.hasHeader("Authorization"));
    Quiet::watch();
    QCOMPARE(model->displayState(), TopicDetailViewModel::Page);
}

void TestTopicDetailViewModel::deleteTopic_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("hasBack");
    QTest::addColumn<bool>("back");
    QTest::newRow("ok") << FakeReply::json(R"({"ok":true})") << true << true;
    // Only an explicit "ok": false marks a refusal in the body, so an empty object counts as
    // deleted. An HTTP error or a body that is not JSON does not.
    QTest::newRow("ok absent") << FakeReply::json("{}") << true << true;
    QTest::newRow("ok false") << FakeReply::json(R"({"ok":false,"error":"Not yours"})") << true << false;
    QTest::newRow("http 403") << FakeReply::json(R"({"error":"Forbidden"})", 403) << true << false;
    QTest::newRow("not json") << FakeReply::json("<html>") << true << false;
    // The delete succeeds, but this host has no back action, so backRequested must not be emitted.
    QTest::newRow("ok, in the list's pane") << FakeReply::json(R"({"ok":true})") << false << false;
}

void TestTopicDetailViewModel::deleteTopic()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, hasBack);
    QFETCH(bool, back);
    QVERIFY(f->signIn());
    auto model = loadedModel({hasBack, false, true});
    f->site.setReply("DELETE", kDelete, reply);
    QSignalSpy backs(model.get(), &TopicDetailViewModel::backRequested);
    model->deleteTopicAction();
    QTRY_COMPARE(requests("DELETE", kDelete).size(), 1);
    const RecordedRequest sent = requests("DELETE", kDelete).first();
    // The id travels in the query, and the DELETE request has no body.
    QCOMPARE(sent.query, (QMap<QString, QString>{{"topic_id", "42"}}));
    QVERIFY(sent.body.isEmpty());
    QVERIFY(sent.hasHeader("Authorization"));
    // Waiting makes sense only where a signal is due. The count is then taken again after
    // Quiet::watch(), which covers both an unwanted signal and a second one.
    if (back)
        QTRY_COMPARE(backs.count(), 1);
    Quiet::watch();
    QCOMPARE(backs.count(), back ? 1 : 0);
    // Even after a successful delete the model keeps showing its topic; leaving the page is up to
    // whoever receives backRequested.
    QCOMPARE(model->displayState(), TopicDetailViewModel::Page);
}

// Clicks run on after the page has gone and touch nothing.
void TestTopicDetailViewModel::actionsOutliveThePage()
{
    QVERIFY(f->signIn());
    QList<QNetworkReply::NetworkError> answers;
    // Context object for the connection. Being declared after answers, it is destroyed first,
    // which disconnects the lambda before the list it writes to is gone.
    QObject listening;
    // Listens on the fixture's network manager and not on the model, so it still sees replies
    // finish after the model has been destroyed.
    connect(&f->network, &QNetworkAccessManager::finished, &listening,
            [&](QNetworkReply *reply) { answers << reply->error(); });
    // Shown as the app shows it, so the page holds a token of its own that its going cancels.
    auto model = makeModel();
    model->appear();
    // All six first loads have to finish before the list is cleared, or a late one would be
    // counted among the clicks' answers.
    QTRY_COMPARE(answers.size(), 6);
    answers.clear();
    f->site.setReply("POST", kSubscribe, FakeReply::json(R"({"subscribed":true})").held());
    f->site.setReply("POST", kSave, FakeReply::json(R"({"saved":true})").held());
    f->site.setReply("DELETE", kDelete, FakeReply::json(R"({"ok":true})").held());
    f->site.setReply("POST", "/api/report.php", FakeReply::json(R"({"ok":true})").held());
    model->toggleSubscribeAction();
    model->toggleSaveAction();
    model->deleteTopicAction();
    model->reportTopic();
    QTRY_COMPARE(f->site.heldCount(), 4);
    // No click may have been answered yet, otherwise destroying the model below would not leave
    // that click running.
    QVERIFY(answers.isEmpty());
    // Destroys the model while four requests are in flight, as when the user leaves the page right
    // after clicking.
    model.reset();
    f->site.releaseHeld();
    // Every click takes its answer with the page gone; one that then touched the page would
    // write to freed memory, which the sanitizer build stops at.
    QTRY_COMPARE(answers.size(), 4);
    // A request aborted with the page would finish with OperationCanceledError, so four times
    // NoError shows that the clicks were not cancelled.
    QCOMPARE(answers, QList<QNetworkReply::NetworkError>(4, QNetworkReply::NoError));
    // Gives work that the last answer has queued a turn of the event loop before the test returns.
    QCoreApplication::processEvents();
}

// The comment section's clicks run on after the page, and the section with it, have gone.
void TestTopicDetailViewModel::commentActionsOutliveThePage()
{
    QVERIFY(f->signIn());
    QList<QNetworkReply::NetworkError> answers;
    QObject listening;
    connect(&f->network, &QNetworkAccessManager::finished, &listening,
            [&](QNetworkReply *reply) { answers << reply->error(); });
    auto model = loadedModel();
    answers.clear();
    // Belongs to the model and goes with it, so this pointer must not be used after model.reset()
    // below.
    TopicComments *comments = model->comments();
    f->site.setReply("POST", kReact, FakeReply::json(R"({"counts":{"rock":1},"my_reaction":"rock"})").held());
    f->site.setReply("POST", "/api/vazavar/comment.php", FakeReply::json(R"({"ok":true})").held());
    f->site.setReply("POST", "/api/vazavar/edit-comment.php", FakeReply::json(R"({"ok":true})").held());
    f->site.setReply("DELETE", "/api/vazavar/delete-comment.php", FakeReply::json(R"({"ok":true})").held());
    f->site.setReply("POST", "/api/report.php", FakeReply::json(R"({"ok":true})").held());
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({1, 2}, 1, 3)).held());
    // reactAction() takes a comment's id, while startEditing() and deleteAction() take a row. With
    // rows {1, 2}, this line is about the comment in row 0 and deleteAction(1) about comment 2.
    comments->reactAction(1, "rock");
    comments->composer()->setText("loud");
    comments->postAction();
    comments->startEditing(0);
    comments->setEditText("new words");
    comments->saveEditAction();
    comments->deleteAction(1);
    comments->reportAction(0);
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({3}, 2, 3)).held());
    comments->loadMore();
    // Six requests are held: the reaction, the post, the edit, the delete, the report and the next
    // page of comments.
    QTRY_COMPARE(f->site.heldCount(), 6);
    QVERIFY(answers.isEmpty());
    model.reset();
    f->site.releaseHeld();
    // A post or an edit that went through reloads nothing once the page has gone; a click that
    // then touched the section would write to freed memory, which the sanitizer build stops at.
    QTRY_COMPARE(answers.size(), 6);
    QCOMPARE(answers, QList<QNetworkReply::NetworkError>(6, QNetworkReply::NoError));
    Quiet::watch();
    QCOMPARE(answers.size(), 6);
    // The one request is loadMore()'s, sent before the page went. With the page still there, the
    // post and the edit would each have fetched the first page again.
    QCOMPARE(requests("GET", kComments).size(), 1);
}

void TestTopicDetailViewModel::relatedSelections_data()
{
    QTest::addColumn<bool>("videoAction");
    QTest::addColumn<bool>("topicAction");
    QTest::newRow("main window") << true << true;
    QTest::newRow("list pane") << false << true;
    QTest::newRow("none") << false << false;
}

void TestTopicDetailViewModel::relatedSelections()
{
    QFETCH(bool, videoAction);
    QFETCH(bool, topicAction);
    auto model = loadedModel({false, videoAction, topicAction});
    QSignalSpy videos(model.get(), &TopicDetailViewModel::videoSelected);
    QSignalSpy topics(model.get(), &TopicDetailViewModel::topicSelected);
    model->selectRelatedEpisode(0);
    // The record holds one related episode, so index 1 is just past the end. Together with the -1
    // below, this covers both sides of the range check: the counts stay at 1.
    model->selectRelatedEpisode(1); // out of range
    model->selectRelatedTopic(0);
    model->selectRelatedTopic(-1);
    QCOMPARE(videos.count(), videoAction ? 1 : 0);
    if (videoAction) {
        const Video video = videos.first().first().value<Video>();
        QCOMPARE(video.id, "v2");
        QCOMPARE(video.title, "Low Tide");
        // The record's "/uploads/v2.jpg" is resolved against the site's address before it is
        // handed out with the video.
        QCOMPARE(video.thumbnailURL, QUrl(f->site.baseUrl().toString() + "/uploads/v2.jpg"));
    }
    QCOMPARE(topics.count(), topicAction ? 1 : 0);
    // The signal carries the related topic's id, not its row or its slug_url.
    if (topicAction)
        QCOMPARE(topics.first().first().toLongLong(), 7);
}

// What the card and the sections show, and the safe forms of member-given addresses.
void TestTopicDetailViewModel::topicTexts()
{
    QJsonObject record = topicRecord();
    // Present but empty is not the same as absent: the empty name is shown as it is, and the
    // handle "h" is not used in its place.
    record.insert("display_name", "");
    record.insert("handle", "h");
    record.insert("photo_url", "httpx://evil.example/me.png"); // not the web, though it starts with "http"
    // The cover art counts as present although its url is empty, so the caption still shows while
    // the image stays an empty QUrl.
    record.insert("cover_art", QJsonObject{{"url", ""}, {"caption", "live at the club"}});
    record.insert("episode", QJsonObject{{"title", "E"}, {"thumbnail", "/media/x.jpg"}});
    // The three cards cover author and date, date alone, and neither. The third one's photo has an
    // http scheme but no host, so it is not accepted as a web address.
    record.insert(
        "related_topics",
        QJsonArray{
            QJsonObject{{"id", 1},
                        {"slug_url", "s"},
                        {"title", "A"},
                        {"author_display_name", "Ann"},
                        {"created_at", "2 days ago"},
                        {"comment_count", 5}},
            QJsonObject{{"id", 2}, {"slug_url", "s"}, {"title", "B"}, {"created_at", "2 days ago"}},
            QJsonObject{
                {"id", 3}, {"slug_url", "s"}, {"title", "C"}, {"author_photo_url", "http:relative.png"}}});
    f->site.setReply("GET", kTopic, FakeReply::json(topicReply(record)));
    auto model = loadedModel();
    QCOMPARE(model->authorName(), ""); // present but empty
    QCOMPARE(model->authorAvatar(), QUrl());
    // Plain digits without a group separator, although the default locale would write 1,234.
    QCOMPARE(model->commentCountText(), "1234");
    QCOMPARE(model->commentsHeading(), "Comments (1234)");
    QCOMPARE(model->dateText(), "May 1, 2024, 6:30 PM");
    QCOMPARE(model->categoryLabel(), "Gear Talk");
    QVERIFY(model->hasCoverArt());
    QCOMPARE(model->coverArtImage(), QUrl());
    QCOMPARE(model->coverArtCaption(), "LIVE AT THE CLUB");
    QVERIFY(model->hasLinkedEpisode());
    // A site path is not resolved here: the box keeps its placeholder and nothing loads.
    QVERIFY(model->hasLinkedEpisodeThumbnail());
    QCOMPARE(model->linkedEpisodeThumbnail(), QUrl());
    const QList<RelatedTopicCard> topics = model->relatedTopicList();
    // A separator follows each part, the last one too, because the comment count is shown after
    // it. With no parts the text is empty and no lone dot remains. The date is passed through as
    // the site wrote it.
    QCOMPARE(topics.at(0).meta, QString::fromUtf8("Ann \u00B7 2 days ago \u00B7"));
    QCOMPARE(topics.at(0).commentCount, "5");
    QCOMPARE(topics.at(1).meta, QString::fromUtf8("2 days ago \u00B7"));
    QCOMPARE(topics.at(2).meta, "");
    QCOMPARE(topics.at(2).avatar, QUrl());
}

void TestTopicDetailViewModel::commentPaging()
{
    auto model = loadedModel();
    // Checks the model's change signals and indexes as pages are added and replaced, and reports a
    // violation as a failure of this test.
    QAbstractItemModelTester tester(model->comments()->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model->comments()->hasMore());

    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({3}, 2, 3)));
    model->comments()->loadMore();
    // The flag goes up within the call itself, before any reply can arrive.
    QVERIFY(model->comments()->isLoading());
    QTRY_COMPARE(commentIds(*model), (QList<qint64>{1, 2, 3}));
    QVERIFY(!model->comments()->isLoading());
    QCOMPARE(requests("GET", kComments).last().query.value("page"), "2");

    // A failed page keeps everything.
    f->site.setReply("GET", kComments, FakeReply::json(R"({"comments":[],"page":3})"));
    // The reply lacks total and pages, so it cannot be decoded. The page number stays 2 even
    // though the reply says 3.
    model->comments()->loadMore();
    QTRY_VERIFY(!model->comments()->isLoading());
    QCOMPARE(commentIds(*model), (QList<qint64>{1, 2, 3}));
    QCOMPARE(model->comments()->page(), 2);

    // Retry supersedes a running page: the page applies nothing.
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({4}, 3, 3)).held());
    model->comments()->loadMore();
    QTRY_COMPARE(f->site.heldCount(), 1);
    // The held request has already been given page 3, so this new script applies to the request
    // that retry() sends.
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({1}, 1, 3)));
    model->retry();
    QTRY_COMPARE(commentIds(*model), QList<qint64>{1});
    f->site.releaseHeld();
    QTRY_VERIFY(!model->comments()->isLoading());
    // Had the late page been applied, the list would read {1, 4} and the page number would be 3.
    QCOMPARE(commentIds(*model), QList<qint64>{1});
    QCOMPARE(model->comments()->page(), 1);
}

void TestTopicDetailViewModel::copyLink()
{
    auto model = loadedModel();
    // Puts a known other text on the clipboard, so that a link left there by something else cannot
    // make the check pass.
    QGuiApplication::clipboard()->setText("something else");
    model->copyTopicLink();
    QCOMPARE(QGuiApplication::clipboard()->text(), f->site.baseUrl().toString() + "/vazavar/42");
    QVERIFY(model->canShare());
}

// The score shown at once is 17 + sent - before: a change from down to up gives 17 + 1 + 1 = 19,
// and from up to down 17 - 1 - 1 = 15. A vote in the direction already chosen sends 0. On success
// the reply's own values replace the guess; on failure both vote and score return to where they
// were.
void TestTopicDetailViewModel::votes_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("shownScore");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("vote");
    QTest::addColumn<int>("score");
    const FakeReply site = FakeReply::json(R"({"ok":true,"vote_value":1,"new_score":30})");
    const FakeReply failed = FakeReply::json("{}", 500);
    // The topic's score is 17.
    QTest::newRow("none, up") << 0 << true << 1 << 18 << site << 1 << 30;
    QTest::newRow("up, up takes back") << 1 << true << 0 << 16 << failed << 1 << 17;
    QTest::newRow("down, up") << -1 << true << 1 << 19 << failed << -1 << 17;
    QTest::newRow("none, down") << 0 << false << -1 << 16 << failed << 0 << 17;
    // The click sent 0, but the reply says vote 1 and score 30, and the reply wins.
    QTest::newRow("down, down takes back") << -1 << false << 0 << 18 << site << 1 << 30;
    QTest::newRow("up, down") << 1 << false << -1 << 15 << failed << 1 << 17;
    // The values in a refused reply are ignored, so the 99 never shows.
    QTest::newRow("ok false restores")
        << 0 << true << 1 << 18 << FakeReply::json(R"({"ok":false,"vote_value":1,"new_score":99})") << 0
        << 17;
    // An "ok" of true without vote_value and new_score is not enough, and the vote is put back as
    // after a failure.
    QTest::newRow("undecodable restores")
        << 0 << true << 1 << 18 << FakeReply::json(R"({"ok":true})") << 0 << 17;
}

void TestTopicDetailViewModel::votes()
{
    QFETCH(int, before);
    QFETCH(bool, up);
    QFETCH(int, sent);
    QFETCH(int, shownScore);
    QFETCH(FakeReply, reply);
    QFETCH(int, vote);
    QFETCH(int, score);
    QVERIFY(f->signIn());
    // The earlier vote has to come from the load, since what a click sends depends on it.
    f->site.setReply("GET", kVotes, FakeReply::json(json({{"votes", QJsonObject{{"topic_42", before}}}})));
    auto model = loadedModel();
    QCOMPARE(model->vote()->myVote(), before);
    f->site.setReply("POST", "/api/vazavar/vote.php", reply.held());
    up ? model->vote()->voteUp() : model->vote()->voteDown();
    QCOMPARE(model->vote()->displayScore(), shownScore);
    QVERIFY(model->vote()->isVoting() && !model->vote()->canVote());
    // A click while a vote is running is dropped: the request count below stays at 1, and the vote
    // in the end is that of the first click.
    model->vote()->voteDown(); // one vote at a time
    QTRY_COMPARE(f->site.heldCount(), 1);
    QCOMPARE(requests("POST", "/api/vazavar/vote.php").size(), 1);
    // "value" is the vote the member ends up with, not the button pressed. The keys here are
    // itemType and itemId, unlike the item_type and item_id of the reaction requests.
    QCOMPARE(QJsonDocument::fromJson(requests("POST", "/api/vazavar/vote.php").first().body).object(),
             (QJsonObject{{"itemType", "topic"}, {"itemId", kTopicId}, {"value", sent}}));
    f->site.releaseHeld();
    QTRY_VERIFY(!model->vote()->isVoting());
    QCOMPARE(model->vote()->myVote(), vote);
    QCOMPARE(model->vote()->displayScore(), score);
}

// A vote cast while the first loads run keeps what the member did.
void TestTopicDetailViewModel::voteAndLoadOrders_data()
{
    QTest::addColumn<bool>("loadsFirst"); // the loads end while the vote is held, else after its reply
    QTest::addColumn<bool>("voteSucceeds");
    QTest::addColumn<int>("vote");
    QTest::addColumn<int>("score");
    // On success the vote's reply stands, 1 and 30, whether the loads come before or after it. On
    // failure the loaded values show, -1 and 17.
    QTest::newRow("loads during, vote succeeds") << true << true << 1 << 30;
    QTest::newRow("loads during, vote fails") << true << false << -1 << 17;
    QTest::newRow("loads after a vote") << false << true << 1 << 30;
    QTest::newRow("loads after a failed vote") << false << false << -1 << 17;
}

void TestTopicDetailViewModel::voteAndLoadOrders()
{
    QFETCH(bool, loadsFirst);
    QFETCH(bool, voteSucceeds);
    QFETCH(int, vote);
    QFETCH(int, score);
    QVERIFY(f->signIn());
    const FakeReply voteReply = voteSucceeds ? FakeReply::json(R"({"ok":true,"vote_value":1,"new_score":30})")
                                             : FakeReply::json("{}", 503);
    auto model = makeModel();
    if (loadsFirst) {
        f->site.setReply("POST", "/api/vazavar/vote.php", FakeReply(voteReply).held());
        // Cast before anything has loaded, so it starts from vote 0 and score 0 and shows 1 at
        // once.
        model->vote()->voteUp();
        QTRY_COMPARE(f->site.heldCount(), 1);
        QCoro::waitFor(model->loadAll());
        // The topic's 17 and the member's -1 have arrived by now but are kept back while the vote
        // is running. They show if the vote fails, and are replaced by the reply's values if it
        // succeeds.
        QCOMPARE(model->vote()->displayScore(), 1); // the loads wait for the vote
        f->site.releaseHeld();
        QTRY_VERIFY(!model->vote()->isVoting());
    } else {
        f->site.setReply("GET", kVotes, FakeReply::json(R"({"votes":{"topic_42":-1}})").held());
        f->site.setReply("POST", "/api/vazavar/vote.php", voteReply);
        auto loads = model->loadAll();
        // The loads are started but not awaited, so the vote below runs from beginning to end
        // while the votes request is still held.
        QTRY_COMPARE(f->site.heldCount(), 1);
        model->vote()->voteUp();
        QTRY_VERIFY(!model->vote()->isVoting());
        f->site.releaseHeld();
        // Waits until the released votes reply has been handled. After a successful vote its -1
        // comes too late and must not replace the 1.
        QCoro::waitFor(std::move(loads));
    }
    QCOMPARE(model->vote()->myVote(), vote);
    QCOMPARE(model->vote()->displayScore(), score);
}

void TestTopicDetailViewModel::topicReactions()
{
    QVERIFY(f->signIn());
    auto model = loadedModel(); // the member's reaction is "fire"
    f->site.setReply("POST", kReact, FakeReply::json(R"({"counts":{"fire":2,"rock":1}})").held());
    // Clicking the reaction the member already has takes it back, so the request goes out without
    // a "reaction" key.
    model->reactToTopicAction("fire");
    QVERIFY(model->isReacting());
    model->reactToTopicAction("rock"); // one at a time
    QTRY_COMPARE(f->site.heldCount(), 1);
    QCOMPARE(QJsonDocument::fromJson(requests("POST", kReact).first().body).object(),
             (QJsonObject{{"item_type", "topic"}, {"item_id", kTopicId}})); // withdrawn: no key
    QCOMPARE(model->reactionCounts()->fire, 3);                             // not optimistic
    f->site.releaseHeld();
    QTRY_VERIFY(!model->isReacting());
    QCOMPARE(model->reactionCounts()->fire, 2);
    // The reply has no my_reaction, which means that the member has none now, not that the old one
    // stays.
    QVERIFY(!model->myReaction());
    // Chips are looked up by position here: rock is the second one, whatever its count.
    const ReactionChip rock = model->reactionChips().at(1);
    QCOMPARE(rock.key, "rock");
    QCOMPARE(int(rock.count), 1);
    QVERIFY(!rock.own);

    // A failed reaction changes nothing: the counts of the last good reply stay and the next click
    // is possible again.
    f->site.setReply("POST", kReact, FakeReply::json("{}", 500));
    model->reactToTopicAction("laugh");
    QTRY_VERIFY(!model->isReacting());
    QCOMPARE(QJsonDocument::fromJson(requests("POST", kReact).last().body).object().value("reaction"),
             "laugh");
    QCOMPARE(model->reactionCounts()->fire, 2);
}

void TestTopicDetailViewModel::commentReactions()
{
    QVERIFY(f->signIn());
    auto model = loadedModel();
    TopicCommentListModel *rows = model->comments()->rows();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Reads the chips through the model's role, as a view would, so that the stored reactions and
    // their conversion are both covered.
    const auto chipsOf = [&](int row) {
        return rows->data(rows->index(row), TopicCommentListModel::ReactionsRole)
            .value<QList<ReactionChip>>();
    };
    // A comment whose reactions were never fetched still has its chips, each starting from 0.
    QCOMPARE(int(chipsOf(0).first().count), 0); // never loaded

    f->site.setReply("POST", kReact, FakeReply::json(R"({"counts":{"rock":4},"my_reaction":"rock"})"));
    // The id 2 belongs to row 1, which is why row 1 is checked for the new count and row 0 for
    // staying at 0.
    model->comments()->reactAction(2, "rock");
    QTRY_VERIFY(rows->myCommentReactions().contains(2));
    QCOMPARE(QJsonDocument::fromJson(requests("POST", kReact).first().body).object(),
             (QJsonObject{{"item_type", "comment"}, {"item_id", 2}, {"reaction", "rock"}}));
    QCOMPARE(int(chipsOf(1).at(1).count), 4);
    QVERIFY(chipsOf(1).at(1).own);
    QCOMPARE(int(chipsOf(0).at(1).count), 0);

    // Taking it back sends no key; a reply without the member's reaction clears the mark.
    f->site.setReply("POST", kReact, FakeReply::json(R"({"counts":{"rock":3}})"));
    model->comments()->reactAction(2, "rock");
    QTRY_VERIFY(!rows->myCommentReactions().contains(2));
    QVERIFY(!QJsonDocument::fromJson(requests("POST", kReact).last().body).object().contains("reaction"));
    QCOMPARE(rows->commentReactions().value(2).rock, 3);
}

void TestTopicDetailViewModel::postComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("sent"); // empty: nothing sent
    QTest::addColumn<QString>("error");
    // Just the ends are trimmed; the two spaces inside the text are kept.
    QTest::newRow("sent trimmed") << " \n @theomarsh  loud \n"
                                  << FakeReply::json(R"({"ok":true})") << "@theomarsh  loud"
                                  << "";
    QTest::newRow("blank sends nothing") << " \n\t" << FakeReply::json(R"({"ok":true})") << ""
                                         << "";
    QTest::newRow("http 500") << " loud" << FakeReply::json("{}", 500) << "loud"
                              << "Server error (500)";
    // A refusal shows the site's own reason if it gives one and a general text if not. An HTTP
    // error shows its status.
    QTest::newRow("ok false") << " loud" << FakeReply::json(R"({"ok":false,"error":"Topic is locked"})")
                              << "loud"
                              << "Topic is locked";
    QTest::newRow("ok false without a reason") << " loud" << FakeReply::json(R"({"ok":false})") << "loud"
                                               << "Could not post comment";
}

void TestTopicDetailViewModel::postComment()
{
    QFETCH(QString, text);
    QFETCH(FakeReply, reply);
    QFETCH(QString, sent);
    QFETCH(QString, error);
    QVERIFY(f->signIn());
    auto model = loadedModel();
    f->site.setReply("POST", "/api/vazavar/comment.php", reply);
    // Holding the reload that follows a successful post separates two moments: the text is cleared
    // when the post is accepted, while sending lasts until the new first page has arrived.
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({9}, 1, 1)).held());
    model->comments()->composer()->setText(text);
    // Sending is possible only if something is left after trimming, so " \n\t" does not enable it.
    QCOMPARE(model->comments()->composer()->canSend(), !sent.isEmpty());
    model->comments()->postAction();
    if (sent.isEmpty()) {
        QVERIFY(!model->comments()->composer()->isSending());
        QCOMPARE(f->site.requests().size(), 0);
        return;
    }
    QVERIFY(model->comments()->composer()->isSending() && !model->comments()->composer()->canSend());
    QTRY_COMPARE(requests("POST", "/api/vazavar/comment.php").size(), 1);
    const RecordedRequest posted = requests("POST", "/api/vazavar/comment.php").first();
    QCOMPARE(QJsonDocument::fromJson(posted.body).object(),
             (QJsonObject{{"topicId", kTopicId}, {"body", sent}}));
    QVERIFY(posted.hasHeader("Authorization"));
    if (error.isEmpty()) {
        QTRY_COMPARE(f->site.heldCount(), 1); // the first page again
        QCOMPARE(model->comments()->composer()->text(), "");
        QVERIFY(model->comments()->composer()->isSending());
        f->site.releaseHeld();
        QTRY_VERIFY(!model->comments()->composer()->isSending());
        // The reloaded first page replaces the rows that were there; it is not appended to {1, 2}.
        QCOMPARE(commentIds(*model), QList<qint64>{9});
        QVERIFY(!model->comments()->composer()->errorMessage());
    } else {
        QTRY_VERIFY(!model->comments()->composer()->isSending());
        QCOMPARE(model->comments()->composer()->errorMessage(), error);
        // The text stays exactly as typed, with its leading space, so the member can send it again
        // without retyping.
        QCOMPARE(model->comments()->composer()->text(), text);
        QCOMPARE(requests("GET", kComments).size(), 0);
        // The next post clears the error as it starts.
        f->site.setReply("POST", "/api/vazavar/comment.php", FakeReply::json("{}").held());
        model->comments()->postAction();
        QVERIFY(!model->comments()->composer()->errorMessage());
        f->site.releaseHeld();
    }
}

void TestTopicDetailViewModel::editComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error"); // empty: saved
    QTest::newRow("saved") << "  new words \n" << FakeReply::json(R"({"ok":true})") << "";
    // 403 has a wording of its own instead of the "Server error (…)" used for 404 and 500.
    QTest::newRow("http 403") << "new words" << FakeReply::json("{}", 403) << "Access denied";
    QTest::newRow("ok false") << "new words" << FakeReply::json(R"({"ok":false,"error":"Too late"})")
                              << "Too late";
}

void TestTopicDetailViewModel::editComment()
{
    QFETCH(QString, text);
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    QVERIFY(f->signIn());
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({1, 2}, 1, 1)));
    auto model = loadedModel();
    model->comments()->startEditing(0);
    // One comment can be edited at a time. Starting on another row moves the editor there and
    // fills it with that comment's body, "B".
    model->comments()->startEditing(1); // the editor moves
    QCOMPARE(model->comments()->editingCommentId(), 2);
    QCOMPARE(model->comments()->editText(), "B");

    // An edit that is empty after trimming sends nothing and leaves the editor open.
    model->comments()->setEditText(" \n ");
    QCoro::waitFor(model->comments()->saveEdit());
    QCOMPARE(f->site.requests().size(), 0);
    QCOMPARE(model->comments()->editingCommentId(), 2);

    f->site.setReply("POST", "/api/vazavar/edit-comment.php", reply);
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({5}, 1, 2)));
    model->comments()->setEditText(text);
    // Waiting for saveEdit() covers the reload as well, so the new list can be checked below
    // without another wait.
    QCoro::waitFor(model->comments()->saveEdit());
    QCOMPARE(QJsonDocument::fromJson(requests("POST", "/api/vazavar/edit-comment.php").first().body).object(),
             (QJsonObject{{"comment_id", 2}, {"body", "new words"}}));
    if (error.isEmpty()) {
        QVERIFY(!model->comments()->editingCommentId());
        QCOMPARE(model->comments()->editText(), "");
        QCOMPARE(commentIds(*model), QList<qint64>{5});
        // Before the edit there was one page out of one. The reload's paging values are taken over
        // along with its rows, so there is more to load now.
        QVERIFY(model->comments()->hasMore());
    } else {
        // The edit has no error field of its own: its failure appears in the composer's message,
        // while the editor keeps the comment and the text as typed.
        QCOMPARE(model->comments()->composer()->errorMessage(), error);
        QCOMPARE(model->comments()->editingCommentId(), 2);
        QCOMPARE(model->comments()->editText(), text);
        QCOMPARE(commentIds(*model), (QList<qint64>{1, 2}));
    }
}

void TestTopicDetailViewModel::deleteComment_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QList<qint64>>("left");
    QTest::newRow("ok") << FakeReply::json(R"({"ok":true})") << QList<qint64>{1, 3};
    QTest::newRow("ok false") << FakeReply::json(R"({"ok":false,"error":"No"})") << QList<qint64>{1, 2, 3, 2};
    QTest::newRow("http 500") << FakeReply::json("{}", 500) << QList<qint64>{1, 2, 3, 2};
}

// A comment repeated by a later page has two rows; a delete takes both, its replies stay.
void TestTopicDetailViewModel::deleteComment()
{
    QFETCH(FakeReply, reply);
    QFETCH(QList<qint64>, left);
    QVERIFY(f->signIn());
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({1, 2, 3}, 1, 2)));
    auto model = loadedModel();
    QAbstractItemModelTester tester(model->comments()->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Comment 2 comes back on page 2, as happens when the site's list shifts between two loads.
    // Rows are appended without removing repeats.
    f->site.setReply("GET", kComments, FakeReply::json(commentsReply({2}, 2, 2)));
    model->comments()->loadMore();
    QTRY_COMPARE(commentIds(*model), (QList<qint64>{1, 2, 3, 2}));

    f->site.setReply("DELETE", "/api/vazavar/delete-comment.php", reply);
    // Takes the row: row 1 holds comment 2, and that id is what the request below carries.
    model->comments()->deleteAction(1);
    QTRY_COMPARE(requests("DELETE", "/api/vazavar/delete-comment.php").size(), 1);
    const RecordedRequest sent = requests("DELETE", "/api/vazavar/delete-comment.php").first();
    QCOMPARE(sent.query, (QMap<QString, QString>{{"comment_id", "2"}}));
    QVERIFY(sent.hasHeader("Authorization"));
    // In the failing rows this list equals the one before the click and matches at once. The check
    // after Quiet::watch() is what shows that no row was taken out.
    QTRY_COMPARE(commentIds(*model), left);
    Quiet::watch();
    QCOMPARE(commentIds(*model), left);
    // Deleting leaves the page number alone and fetches nothing. The heading uses the topic's own
    // count, which is not lowered either.
    QCOMPARE(model->comments()->page(), 2);
    QCOMPARE(model->commentsHeading(), "Comments (1234)");
}

void TestTopicDetailViewModel::commentRows()
{
    QJsonArray list;
    // Each level indents by 16 up to a limit of three levels, and a negative depth counts as 0: 2
    // gives 32, 3 and 7 both give 48, and -1 gives 0.
    const QList<qint64> depths{0, 1, 2, 3, 7, -1};
    for (int i = 0; i < depths.size(); ++i)
        list.append(comment(i + 1, depths.at(i)));
    // Ends up in row 6. It has no display_name, so the handle is shown, and its uid is the
    // signed-in member's.
    QJsonObject named = comment(10);
    named.insert("handle", "h");
    named.insert("uid", "uid-7");
    named.insert("reply_count", 1);
    list.append(named);
    // Row 7 has an empty display_name, which is shown empty instead of giving way to the handle or
    // to "Anonymous".
    QJsonObject empty = comment(11);
    empty.insert("display_name", "");
    empty.insert("handle", "h");
    list.append(empty);
    f->site.setReply("GET", kComments,
                     FakeReply::json(json({{"comments", list}, {"total", 8}, {"page", 1}, {"pages", 1}})));
    QVERIFY(f->signIn());
    auto model = loadedModel();
    TopicCommentListModel *rows = model->comments()->rows();
    const auto at = [&](int row, int role) { return rows->data(rows->index(row), role); };
    const QList<int> indents{0, 16, 32, 48, 48, 0};
    for (int i = 0; i < indents.size(); ++i)
        QCOMPARE(at(i, TopicCommentListModel::IndentRole).toInt(), indents.at(i));
    QCOMPARE(at(0, TopicCommentListModel::AuthorNameRole).toString(), "Anonymous");
    QCOMPARE(at(6, TopicCommentListModel::AuthorNameRole).toString(), "h");
    QCOMPARE(at(7, TopicCommentListModel::AuthorNameRole).toString(), "");
    QCOMPARE(at(0, TopicCommentListModel::ReplyCountRole).toInt(), 0);
    QCOMPARE(at(6, TopicCommentListModel::ReplyCountRole).toInt(), 1);
    QVERIFY(at(6, TopicCommentListModel::IsOwnRole).toBool());
    QVERIFY(!at(0, TopicCommentListModel::IsOwnRole).toBool());
    // Whether a comment is the member's own is worked out from the current session, so it changes
    // on signing out without the comments being loaded again.
    QVERIFY(f->signOut());
    QVERIFY(!at(6, TopicCommentListModel::IsOwnRole).toBool());

    QGuiApplication::clipboard()->clear();
    model->comments()->copyText(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), "B");
}

// Scores and counts at the ends of the 64-bit range reach the view as text with every digit,
// which a double would round.
void TestTopicDetailViewModel::countsKeepEveryDigit()
{
    // As a double, 9223372036854775807 would turn into 9223372036854775808, which no longer fits a
    // qint64. The lowest value is a power of two and survives a double, so the highest is the
    // stricter case.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    QJsonObject record = topicRecord();
    // Inserted as a qint64, so the JSON text carries the full digits and the test data is not
    // rounded before it reaches the model.
    record.insert("vote_score", least);
    f->site.setReply("GET", kTopic, FakeReply::json(topicReply(record)));
    QJsonObject counted = comment(1);
    counted.insert("vote_score", most);
    counted.insert("reply_count", most);
    QJsonObject negative = comment(2);
    negative.insert("vote_score", least);
    f->site.setReply(
        "GET", kComments,
        FakeReply::json(
            json({{"comments", QJsonArray{counted, negative}}, {"total", 2}, {"page", 1}, {"pages", 1}})));
    QVERIFY(f->signIn());
    auto model = loadedModel();
    // Read by name through the property system, since the name is what a view's binding depends
    // on.
    QCOMPARE(model->vote()->property("displayScoreText").toString(), "-9223372036854775808");
    TopicCommentListModel *rows = model->comments()->rows();
    const auto at = [&](int row, int role) { return rows->data(rows->index(row), role).toString(); };
    QCOMPARE(at(0, TopicCommentListModel::VoteScoreTextRole), "9223372036854775807");
    QCOMPARE(at(0, TopicCommentListModel::ReplyCountTextRole), "9223372036854775807");
    QCOMPARE(at(1, TopicCommentListModel::VoteScoreTextRole), "-9223372036854775808");

    // The number is written straight into the JSON text, so nothing on the test's side can round
    // it.
    f->site.setReply("POST", kReact, FakeReply::json(R"({"counts":{"rock":9223372036854775807}})"));
    model->reactToTopicAction("rock");
    QTRY_VERIFY(!model->isReacting());
    QCOMPARE(model->reactionChips().at(1).countText, "9223372036854775807");
}

// The clipboard tests need a GUI application object, which this main creates when built against Qt
// Gui. The moc file has to be included at the end because the class with Q_OBJECT is defined in
// this source and not in a header.
QTEST_MAIN(TestTopicDetailViewModel)
#include "tst_topicdetailviewmodel.moc"
