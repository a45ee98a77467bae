/*
 * Runs a UserProfileViewModel against a fake site and checks both the requests it sends and the
 * values it offers the view. init() starts a new SessionFixture for a test and gives the site
 * standing replies; a test swaps in its own reply before makeModel() and appear(), because the
 * model asks as soon as it appears. Replies come through the event loop, so the tests wait with
 * the QTRY macros, and Quiet::watch() stands before checks that something did not happen. The
 * models borrow the fixture's client and store, so a model must be gone before cleanup() drops the
 * fixture.
 */
#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "FakeSite.h"
#include "Quiet.h"
#include "SessionFixture.h"
#include "UserProfileViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kProfile = QStringLiteral("/api/vazavar/user-profile.php");
const QString kFollowStatus = QStringLiteral("/api/vazavar/follow-status.php");
const QString kTopics = QStringLiteral("/api/vazavar/topics.php");
const QString kFollowList = QStringLiteral("/api/vazavar/followers-list.php");
const QString kFollow = QStringLiteral("/api/vazavar/follow.php");

// The two badges share a badge_type, and the second has neither icon nor desc, so one reply covers
// both duplicates and missing parts. There is no favorite_genre either, which
// sectionsFromTheProfile() expects to read as empty text.
const QByteArray kFullProfile = R"({"profile":{"uid":"m1","handle":"riff","display_name":"Mara",
    "photo_url":"/uploads/avatars/m1.jpg","bio":"Doom forever","favorite_band":"Iron Lantern",
    "follower_count":128,"following_count":42,"badges":[
        {"badge_type":"a","label":"Founder","icon":"★","desc":"First season"},
        {"badge_type":"a","label":"Twice"}]}})";
// The second topic has a negative score and no category. "pages" has to stay:
// topicsWithoutPagingDoNotShow() sends a page without it and gets no rows.
const QByteArray kTopicsPage =
    R"({"topics":[{"id":7,"uid":"m1","title":"One","vote_score":1,"comment_count":2,
    "category":"general","created_at":"2026-01-01T10:00:00Z"},{"id":8,"uid":"m1","title":"Two","vote_score":-3,
    "comment_count":0,"created_at":"2026-01-01T09:00:00Z"}],"page":1,"pages":1,"total":2})";

} // namespace

class TestUserProfileViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void appearanceLoads_data();
    void appearanceLoads();
    void headerTexts_data();
    void headerTexts();
    void sectionsFromTheProfile();
    void countsKeepEveryDigit();
    void profileFailureAndRetry_data();
    void profileFailureAndRetry();
    void topicsWithoutPagingDoNotShow();
    void toggleFollow_data();
    void toggleFollow();
    void followListsLoadOnEachOpening();
    void actionsReachTheShell();

private:
    // The caller owns the model, but the client and store inside it belong to m_f. Keep the result
    // in a local of the test, so that it goes before cleanup() runs.
    std::unique_ptr<UserProfileViewModel> makeModel(const QString &uid = QStringLiteral("m1"));
    void signIn();

    // Owns the site, the network, the session, the client and the store that the tests reach
    // through it.
    std::unique_ptr<SessionFixture> m_f;
};

void TestUserProfileViewModel::init()
{
    // Qt Test calls init() before each data row too, so request counts start from zero in every
    // row.
    m_f = std::make_unique<SessionFixture>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs against a
    // site that did not start.
    QVERIFY(m_f->started);
    m_f->site.setReply("GET", kProfile, FakeReply::json(kFullProfile));
    m_f->site.setReply("GET", kFollowStatus, FakeReply::json(R"({"following":true})"));
    m_f->site.setReply("GET", kTopics, FakeReply::json(kTopicsPage));
    // One path serves both lists, told apart by "type". "ann" has no display_name, so her row
    // shows which name is used instead; "bo" has one.
    m_f->site.setHandler("GET", kFollowList, [](const RecordedRequest &r) {
        return FakeReply::json(r.query.value("type") == u"followers"
                                   ? R"({"users":[{"uid":"a","handle":"ann"},{"uid":"b","handle":"bo",
                                       "display_name":"Bo"}]})"
                                   : R"({"users":[{"uid":"c","handle":"cy"}]})");
    });
    m_f->site.setReply("POST", kFollow, FakeReply::json(R"({"ok":true})"));
}

void TestUserProfileViewModel::cleanup()
{
    // The test function has returned by now and its local model is destroyed, so nothing still
    // points at the client or the store.
    m_f.reset();
}

std::unique_ptr<UserProfileViewModel> TestUserProfileViewModel::makeModel(const QString &uid)
{
    return std::make_unique<UserProfileViewModel>(m_f->client.get(), QUrl("https://velmora.example"),
                                                  m_f->store.get(), uid);
}

void TestUserProfileViewModel::signIn()
{
    // A null exception_ptr means success. The text is built only for a real error, since there is
    // nothing to describe otherwise.
    const std::exception_ptr error = m_f->session.signIn(*m_f->store, QStringLiteral("google"));
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    // This returns from signIn() alone when it fails; the calling test goes on and is reported as
    // failed.
    QTRY_VERIFY(m_f->store->isSignedIn());
}

void TestUserProfileViewModel::appearanceLoads_data()
{
    QTest::addColumn<QString>("who"); // signed out, own, other
    QTest::addColumn<int>("statusRequests");
    QTest::addColumn<bool>("showsActions");
    QTest::addColumn<bool>("isFollowing");
    // The follow state is asked for only when a signed-in member looks at somebody else, hence 0,
    // 0 and 1 requests. The standing reply says "following":true, so false in the first two rows
    // shows that no reply was used.
    QTest::newRow("signed out") << "out" << 0 << false << false;
    QTest::newRow("own profile") << "own" << 0 << false << false;
    QTest::newRow("another member") << "other" << 1 << true << true;
}

void TestUserProfileViewModel::appearanceLoads()
{
    QFETCH(QString, who);
    if (who != u"out")
        signIn();
    // Signing in has to come first: the own profile's uid is read from the signed-in user.
    const QString uid = who == u"own" ? m_f->store->user()->uid : QStringLiteral("m1");
    auto model = makeModel(uid);
    // Loading is already true before appear(), so the view does not start out on an empty profile.
    QVERIFY(model->isLoading());
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    // The topics come from a request of their own, and the end of isLoading() does not tell that
    // they are in.
    QTRY_COMPARE(model->recentTopics().size(), 2);
    // Two rows expect zero status requests, so a late one gets its chance to show up before the
    // count is compared.
    Quiet::watch();
    QTEST(m_f->site.requestCount("GET", kFollowStatus), "statusRequests");
    QTEST(model->showsActions(), "showsActions");
    QTEST(model->isFollowing(), "isFollowing");

    const RecordedRequest profile = m_f->site.requests("GET", kProfile).constFirst();
    QCOMPARE(profile.query, (QMap<QString, QString>{{"uid", uid}}));
    // Profile and topics are read without the token even when a member is signed in; only the
    // follow state depends on who asks.
    QVERIFY(!profile.hasHeader("Authorization"));
    const RecordedRequest topics = m_f->site.requests("GET", kTopics).constFirst();
    QCOMPARE(topics.query, (QMap<QString, QString>{{"limit", "5"}, {"page", "1"}, {"uid", uid}}));
    QVERIFY(!topics.hasHeader("Authorization"));
    if (who == u"other") {
        const RecordedRequest status = m_f->site.requests("GET", kFollowStatus).constFirst();
        QCOMPARE(status.query, (QMap<QString, QString>{{"uid", uid}}));
        QVERIFY(status.header("Authorization").startsWith("Bearer "));
    }
}

void TestUserProfileViewModel::headerTexts_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasHandle");
    QTest::addColumn<QString>("handleText");
    QTest::addColumn<QString>("avatar");
    // A missing field and an empty one are not the same. Without display_name the name is
    // "Anonymous", while an empty one stays empty; an empty handle still counts as a handle and is
    // drawn as a bare "@".
    QTest::newRow("no name, no handle, no photo") << QByteArray() << "Anonymous" << false << ""
                                                  << "";
    QTest::newRow("empty name, empty handle, empty photo")
        << QByteArray(R"("display_name":"","handle":"","photo_url":"",)") << "" << true << "@"
        << "";
    QTest::newRow("handle is never the name")
        << QByteArray(R"("handle":"riff","photo_url":"/a/b.jpg",)") << "Anonymous" << true << "@riff"
        << "https://velmora.example/a/b.jpg";
    QTest::newRow("markup stays text")
        << QByteArray(R"("display_name":"<b>Mara</b>",)") << "<b>Mara</b>" << false << ""
        << "";
}

void TestUserProfileViewModel::headerTexts()
{
    QFETCH(QByteArray, fields);
    // The row's fields are spliced in front of "uid", so a fragment that is not empty must end
    // with a comma. With "handle":"riff", the object begins {"handle":"riff","uid":"m1".
    m_f->site.setReply("GET", kProfile,
                       FakeReply::json(R"({"profile":{)" + fields +
                                       R"("uid":"m1","follower_count":1,"following_count":2,"badges":[]}})"));
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(model->hasProfile());
    QTEST(model->name(), "name");
    QTEST(model->hasHandle(), "hasHandle");
    QTEST(model->handleText(), "handleText");
    QTEST(model->avatarURL().toString(), "avatar");
    QVERIFY(model->badges().isEmpty());
    QVERIFY(model->bio().isEmpty());
}

void TestUserProfileViewModel::sectionsFromTheProfile()
{
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(model->hasProfile());
    QCOMPARE(model->followerCount(), 128);
    QCOMPARE(model->followingCount(), 42);
    QCOMPARE(model->bio(), "Doom forever");
    QCOMPARE(model->favoriteBand(), "Iron Lantern");
    QCOMPARE(model->favoriteGenre(), "");
    // Both chips with the same type are drawn; the tooltip falls back to the label.
    const QList<ProfileBadgeChip> badges = model->badges();
    QCOMPARE(badges.size(), 2);
    QCOMPARE(badges.at(0).tooltip, "First season");
    QCOMPARE(badges.at(1).tooltip, "Twice");
    QCOMPARE(badges.at(1).icon, "");
    // Read through the property system, as a QML binding reads it, so the property name and its
    // list type are checked too. The lambda fetches the list anew on each try of QTRY_COMPARE.
    const auto topicRows = [&] { return model->property("recentTopics").value<QList<ProfileTopicRow>>(); };
    QTRY_COMPARE(topicRows().size(), 2);
    const ProfileTopicRow second = topicRows().at(1);
    QCOMPARE(second.voteScore, -3.0);
    // The topic without a category gives empty text and is still listed.
    QCOMPARE(second.category, "");
}

// Counts at the ends of the 64-bit range reach the view as text with every digit.
void TestUserProfileViewModel::countsKeepEveryDigit()
{
    // A double holds whole numbers exactly only up to 9007199254740992. Passed through one,
    // 9223372036854775807 would come out as 9223372036854775808, so these replies catch a detour
    // through a QML number.
    m_f->site.setReply("GET", kProfile,
                       FakeReply::json(R"({"profile":{"uid":"m1","follower_count":9223372036854775807,
                           "following_count":-9223372036854775808,"badges":[]}})"));
    m_f->site.setReply("GET", kTopics, FakeReply::json(R"({"topics":[{"id":7,"uid":"m1","title":"One",
                           "vote_score":-9223372036854775808,"comment_count":9223372036854775807,
                           "created_at":"2026-01-01T10:00:00Z"}],"page":1,"pages":1,"total":1})"));
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(model->hasProfile());
    // The view reads the text properties for this reason; a number property would be rounded once
    // it became a JavaScript number.
    QCOMPARE(model->property("followerCountText").toString(), "9223372036854775807");
    QCOMPARE(model->property("followingCountText").toString(), "-9223372036854775808");
    const auto topicRows = [&] { return model->property("recentTopics").value<QList<ProfileTopicRow>>(); };
    QTRY_COMPARE(topicRows().size(), 1);
    const ProfileTopicRow topic = topicRows().constFirst();
    QCOMPARE(topic.commentCountText, "9223372036854775807");
    QCOMPARE(topic.voteScoreText, "-9223372036854775808");
}

void TestUserProfileViewModel::profileFailureAndRetry_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // An empty message column stands for "some text, whatever it says". The second body arrives
    // with status 200 but lacks the counts and the badges, so it fails while being decoded.
    QTest::newRow("server error") << 502 << QByteArray("{}") << "Server error (502)";
    QTest::newRow("does not decode") << 200 << QByteArray(R"({"profile":{"uid":"m1"}})") << "";
}

void TestUserProfileViewModel::profileFailureAndRetry()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // A queued reply answers one request and then gives way to the standing reply from init(),
    // which is how the retry below succeeds.
    m_f->site.queueReply("GET", kProfile, FakeReply::json(body, status));
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(!model->hasProfile());
    QVERIFY(model->errorMessage());
    if (!message.isEmpty())
        QCOMPARE(*model->errorMessage(), message);
    else
        QVERIFY(!model->errorMessage()->isEmpty()); // the decoder's own text
    // The topics are fetched although the profile failed. Waiting for that request here keeps it
    // from being mistaken for one caused by the retry.
    QTRY_COMPARE(m_f->site.requestCount("GET", kTopics), 1);

    model->retry();
    // Checked without running the event loop: retry() itself sets the loading state and clears the
    // error, before any reply.
    QVERIFY(model->isLoading());
    QVERIFY(!model->errorMessage());
    QTRY_VERIFY(model->hasProfile());
    QVERIFY(!model->isLoading());
    // A retry repeats the profile request alone, so the profile stands at 2 and the topics stay at
    // 1. The follow state stays at 0 because nobody is signed in.
    QCOMPARE(m_f->site.requestCount("GET", kProfile), 2);
    QCOMPARE(m_f->site.requestCount("GET", kTopics), 1);
    QCOMPARE(m_f->site.requestCount("GET", kFollowStatus), 0);
}

void TestUserProfileViewModel::topicsWithoutPagingDoNotShow()
{
    // The page has "page" and "total" but no "pages". Its topic is dropped with it, while the
    // profile shows as usual.
    m_f->site.setReply("GET", kTopics, FakeReply::json(R"({"topics":[{"id":7,"uid":"m1","title":"One",
        "created_at":"2026-01-01T10:00:00Z"}],"page":1,"total":1})"));
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(model->hasProfile());
    QTRY_COMPARE(m_f->site.requestCount("GET", kTopics), 1);
    // The count above tells that the request reached the site, not that the model has handled the
    // reply, so the check waits a little longer.
    Quiet::watch();
    QVERIFY(model->recentTopics().isEmpty());
}

void TestUserProfileViewModel::toggleFollow_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("following");
    QTest::newRow("accepted") << 200 << QByteArray(R"({"ok":true})") << true;
    // A reply that leaves out "ok" counts as accepted. An explicit false or an error status takes
    // the follow back.
    QTest::newRow("accepted, nothing said") << 200 << QByteArray("{}") << true;
    QTest::newRow("refused") << 200 << QByteArray(R"({"ok":false,"error":"no"})") << false;
    QTest::newRow("server error") << 500 << QByteArray("{}") << false;
}

void TestUserProfileViewModel::toggleFollow()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    signIn();
    // Starting from "not following" makes the toggle go to true, so a rollback is visible as
    // false.
    m_f->site.setReply("GET", kFollowStatus, FakeReply::json(R"({"following":false})"));
    // The follow state is in before the toggle, so its answer cannot overturn the toggle.
    bool stateAnswered = false;
    // A request count would tell only that the question was sent; the finished signal tells that
    // the answer is back.
    connect(&m_f->network, &QNetworkAccessManager::finished, this, [&](QNetworkReply *reply) {
        stateAnswered = stateAnswered || reply->url().path() == kFollowStatus;
    });
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(model->hasProfile());
    QTRY_VERIFY(stateAnswered);
    QCOMPARE(m_f->site.requestCount("GET", kFollowStatus), 1);

    // Holding the reply keeps the toggle under way, so the state between the tap and the answer
    // can be looked at.
    m_f->site.setReply("POST", kFollow, FakeReply::json(body, status).held());
    model->toggleFollow();
    QVERIFY(model->isFollowing()); // at once
    QVERIFY(model->isToggling());
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    model->toggleFollow(); // the button is disabled until the reply
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->isToggling());
    QTEST(model->isFollowing(), "following");
    // One POST for two calls: the second was dropped. Had it counted, it would have turned the
    // follow off again.
    QCOMPARE(m_f->site.requestCount("POST", kFollow), 1);
    const RecordedRequest sent = m_f->site.requests("POST", kFollow).constFirst();
    QCOMPARE(QJsonDocument::fromJson(sent.body).object(), (QJsonObject{{"uid", "m1"}}));
    QVERIFY(sent.header("Authorization").startsWith("Bearer "));
    // The follower count stays what the profile said; a follow adds nothing to it locally.
    QCOMPARE(model->followerCount(), 128);
}

void TestUserProfileViewModel::followListsLoadOnEachOpening()
{
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(model->hasProfile());
    QVERIFY(model->followerUsers().isEmpty()); // "None yet" until the list arrives
    // appear() does not fetch the lists; they load when asked for.
    model->loadFollowers();
    QTRY_COMPARE(model->followerUsers().size(), 2);
    const ProfileUserRow first = model->property("followerUsers").value<QList<ProfileUserRow>>().at(0);
    // Without a display_name the handle serves as the name, here without the "@" that the handle
    // text carries.
    QCOMPARE(first.name, "ann");
    QCOMPARE(first.handle, "@ann");
    model->loadFollowing();
    QTRY_COMPARE(model->followingUsers().size(), 1);
    const auto lists = m_f->site.requests("GET", kFollowList);
    // The followers were awaited before the second load began, so the order of the two recorded
    // requests is fixed.
    QCOMPARE(lists.at(0).query, (QMap<QString, QString>{{"type", "followers"}, {"uid", "m1"}}));
    QCOMPARE(lists.at(1).query, (QMap<QString, QString>{{"type", "following"}, {"uid", "m1"}}));
    QVERIFY(!lists.at(0).hasHeader("Authorization"));

    // A failed reload keeps the list; the counts stay the profile's.
    m_f->site.setReply("GET", kFollowList, FakeReply::json("{}", 500));
    model->loadFollowers();
    // Followers, following and the reload make three. The failure changes nothing that could be
    // waited for, so the test waits for the request and then for a quiet moment.
    QTRY_COMPARE(m_f->site.requestCount("GET", kFollowList), 3);
    Quiet::watch();
    QCOMPARE(model->followerUsers().size(), 2);
    QCOMPARE(model->followerCount(), 128);
}

void TestUserProfileViewModel::actionsReachTheShell()
{
    auto model = makeModel();
    // The model only emits signals for these actions, so neither appear() nor a loaded profile is
    // needed.
    QSignalSpy back(model.get(), &UserProfileViewModel::backRequested);
    QSignalSpy topic(model.get(), &UserProfileViewModel::topicSelected);
    QSignalSpy message(model.get(), &UserProfileViewModel::messageRequested);
    model->back();
    model->selectTopic(7);
    model->sendMessage();
    QCOMPARE(back.size(), 1);
    QCOMPARE(topic.constFirst().constFirst().toLongLong(), 7);
    // The message signal carries the uid given to the constructor, which is known before the
    // profile is loaded.
    QCOMPARE(message.constFirst().constFirst().toString(), "m1");
}

QTEST_GUILESS_MAIN(TestUserProfileViewModel)
#include "tst_userprofileviewmodel.moc"
