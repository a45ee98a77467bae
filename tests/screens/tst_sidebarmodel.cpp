/*
 * Runs the sidebar's model against a fake site and a hand-driven clock, so timing is exact and no
 * real minutes pass. A typical test builds a SidebarFixture, calls appear(), reports a member and
 * waits for isPolling(), which here marks that the first round of reads has been applied. It then
 * swaps a reply, moves the clock and compares the model's state or the recorded requests. The
 * static helpers for badge colour and badge text are tested from data tables instead. Checks that
 * nothing was asked need a watch first, because a retrying check for zero would pass at once.
 */
#include "Quiet.h"
#include "SidebarFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

namespace {

// Paths below /api/. They serve both as keys for f.count() and as endings to match against
// recorded request paths.
const QString kNotifications = QStringLiteral("notifications/unread-count.php");
const QString kMessages = QStringLiteral("messages/unread-count.php");
const QString kWhatsNew = QStringLiteral("whats-new.php");
const QString kProfile = QStringLiteral("vazavar/user-profile.php");

// Uses the label as the badge type too, so a row of badgeText_data() needs to give only the label
// and the icon.
Badge badge(const QString &label, std::optional<QString> icon = std::nullopt)
{
    Badge b;
    b.badgeType = label;
    b.label = label;
    b.icon = std::move(icon);
    return b;
}

} // namespace

class TestSidebarModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot before the test slots, so the environment is set before the first
    // fixture exists.
    void initTestCase();
    void badgeColor_data();
    void badgeColor();
    void memberCardBadges_data();
    void memberCardBadges();
    void badgeText_data();
    void badgeText();
    void signedOutLaunchAsksNothing();
    void signInRefreshesThenPolls();
    void signedInThroughTheRealSessionStore();
    void hidingPausesPolling();
    void signOutClearsAndStops();
    void failuresKeepThePreviousState();
    void droppedFailuresLeaveADebugTrace();
    void newContentDots_data();
    void newContentDots();
    void selectingTabs();
    void rowRules();
    void countsKeepEveryDigit();
    void continueWatching();

private:
    // Lives as long as the test object, so the settings directory is there for every test and is
    // removed at the end.
    QTemporaryDir m_config;
};

void TestSidebarModel::initTestCase()
{
    // QSettings reads XDG_CONFIG_HOME once, at first use.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestSidebarModel::badgeColor_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<QColor>("expected"); // invalid: the border colour

    const QColor red(255, 0, 0);
    QTest::newRow("hash") << std::optional<QString>("#FF0000") << red;
    QTest::newRow("bare") << std::optional<QString>("FF0000") << red;
    // Only the low 24 bits count: 0x80FF0000 keeps FF0000, and the 80 in front is dropped rather
    // than read as alpha.
    QTest::newRow("alpha digits ignored") << std::optional<QString>("#80FF0000") << red;
    QTest::newRow("lower case") << std::optional<QString>("#1a2b3c") << QColor(0x1a, 0x2b, 0x3c);
    QTest::newRow("leading plus") << std::optional<QString>("+00FF00") << QColor(0, 255, 0);
    QTest::newRow("six with hash") << std::optional<QString>("#0000FF") << QColor(0, 0, 255);
    // Sixteen hex digits just fit in 64 bits; the last six, 0000FF, give the blue.
    QTest::newRow("sixteen digits") << std::optional<QString>("FFFFFFFFFF0000FF") << QColor(0, 0, 255);
    // Three digits are not widened to six as a style sheet would do; they give no colour.
    QTest::newRow("short") << std::optional<QString>("#F00") << QColor();
    QTest::newRow("name") << std::optional<QString>("red") << QColor();
    QTest::newRow("not hex") << std::optional<QString>("#GGGGGG") << QColor();
    QTest::newRow("minus") << std::optional<QString>("-FF0000") << QColor();
    // One leading hash is accepted, so the second is left over as a character that is not a hex
    // digit.
    QTest::newRow("two hashes") << std::optional<QString>("##FF0000") << QColor();
    // The number needs more than 64 bits, so it is refused as a whole, although its last six
    // digits alone would make a colour.
    QTest::newRow("overflow") << std::optional<QString>("#1FFFFFFFFFFFFFFFF") << QColor();
    QTest::newRow("absent") << std::optional<QString>() << QColor();
}

void TestSidebarModel::badgeColor()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(QColor, expected);
    const auto color = SidebarModel::badgeColor(text);
    // An invalid QColor in the table stands for "no value", so presence is compared first and the
    // colour is read only when there is one.
    QCOMPARE(color.has_value(), expected.isValid());
    if (color)
        QCOMPARE(color->rgba(), expected.rgba());
}

void TestSidebarModel::memberCardBadges_data()
{
    QTest::addColumn<int>("badgeCount");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("more");
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("five") << 5 << 5 << 0;
    // The card lists at most five badges and counts the rest: 7 gives 5 shown and 2 more. The row
    // "five" is the edge where nothing is left over.
    QTest::newRow("seven") << 7 << 5 << 2;
}

void TestSidebarModel::memberCardBadges()
{
    QFETCH(int, badgeCount);
    QFETCH(int, shown);
    QFETCH(int, more);
    SidebarFixture f;
    QJsonArray list;
    for (int i = 0; i < badgeCount; ++i)
        list.append(QJsonObject{{"badge_type", QString::number(i)}, {"label", "b"}});
    const QJsonObject profile{
        {"uid", "uid-7"}, {"follower_count", 1}, {"following_count", 2}, {"badges", list}};
    // The reply has to be in place before the member is reported, because that report starts the
    // profile read.
    f.site.setReply("GET", "/api/vazavar/user-profile.php",
                    FakeReply::json(QJsonDocument(QJsonObject{{"profile", profile}}).toJson()));
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    // The profile arrives through the event loop, so the card is read only after it is there;
    // before that the counts below would have nothing to come from.
    QTRY_VERIFY(f.model->userProfile().has_value());
    const auto card = f.model->memberCard();
    QVERIFY(card);
    QCOMPARE(card->badges.size(), shown);
    QCOMPARE(card->moreBadges, more);
    QCOMPARE(card->followerCount, 1);
    QCOMPARE(card->followingCount, 2);
}

void TestSidebarModel::badgeText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<std::optional<QString>>("icon");
    QTest::addColumn<QString>("text");
    const std::optional<QString> none;
    QTest::newRow("first letter") << "founder" << none << "F";
    QTest::newRow("icon") << "founder" << std::optional<QString>("★") << "★";
    QTest::newRow("empty label") << "" << none << "";
    // The letter and its accent are two code points but one visible character, so both are kept
    // and the pair is upper-cased together.
    QTest::newRow("combining mark") << "e\u0301lite" << none << "E\u0301";
    // This letter takes two UTF-16 units; cutting after the first QChar would leave half a
    // character.
    QTest::newRow("surrogate pair") << "\U0001D4EElite" << none << "\U0001D4EE";
    // A flag is two regional indicators that belong together. Taking just the first code point
    // would show a lone letter symbol instead of the flag.
    QTest::newRow("flag") << "\U0001F1E9\U0001F1EA fans" << none << "\U0001F1E9\U0001F1EA";
}

void TestSidebarModel::badgeText()
{
    QFETCH(QString, label);
    QFETCH(std::optional<QString>, icon);
    QFETCH(QString, text);
    QCOMPARE(SidebarModel::badgeText(badge(label, icon)), text);
}

void TestSidebarModel::signedOutLaunchAsksNothing()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(std::nullopt));
    // Five minutes hold five poll periods of 60 s, so a loop running by mistake would have asked
    // the site several times.
    f.clock.advance(std::chrono::minutes(5));
    Quiet::watch();
    // The plain compare is deliberate: QTRY_COMPARE would succeed on its first look, before a late
    // request could show up.
    QCOMPARE(f.site.requests().size(), 0);
    QVERIFY(!f.model->isPolling());
    QCOMPARE(f.model->unreadCount(), 0);
    QCOMPARE(f.model->unreadMessages(), 0);
    QVERIFY(f.model->newContentTabs().isEmpty());
    QVERIFY(!f.model->memberCard());
}

void TestSidebarModel::signInRefreshesThenPolls()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    // The values below are compared without retrying, so this wait relies on polling starting only
    // after the first replies have been applied.
    QTRY_VERIFY(f.model->isPolling());
    QCOMPARE(f.model->unreadCount(), 2);
    QCOMPARE(f.model->unreadMessages(), 5);
    // The dots come from the fixture's what's-new reply, and the counts 2, 5 and 12 in this test
    // are the fixture's replies as well.
    QCOMPARE(f.model->newContentTabs(), (QSet<SidebarTab::Tab>{SidebarTab::episodes, SidebarTab::vazavar}));
    QCOMPARE(f.model->userProfile()->followerCount, 12);

    // The member's token goes only with the member's reads; the profile names the member.
    for (const RecordedRequest &r : f.site.requests())
        QCOMPARE(r.hasHeader("Authorization"), !r.path.endsWith(kWhatsNew));
    QCOMPARE(f.site.requests("GET", "/api/" + kProfile).first().query.value("uid"), "uid-7");
    // Four reads make up the first round: the two unread counts, what's new and the profile.
    QCOMPARE(f.site.requests().size(), 4);

    // The loop: three reads every 60 s, the profile not among them.
    f.clock.advance(59'999);
    Quiet::watch();
    QCOMPARE(f.site.requests().size(), 4);
    // Changed while the clock stands 1 ms before the poll, so the new count can come only from the
    // loop and not from the first round.
    f.site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"unread":250})"));
    f.clock.advance(1);
    // The four first reads plus the loop's three make 7; the next period brings it to 10.
    QTRY_COMPARE(f.site.requests().size(), 7);
    QTRY_COMPARE(f.model->unreadCount(), 250);
    // The loop sets its next wait only once a round is over. Advancing before that wait exists
    // would use up the time with nothing due, and the second round would not come.
    QTRY_COMPARE(f.clock.nextDueIn(), 60'000);
    f.clock.advance(60'000);
    QTRY_COMPARE(f.site.requests().size(), 10);
    // Two polls later the profile has still been read once, which shows that the ten requests are
    // 4 + 3 + 3.
    QCOMPARE(f.count(kProfile), 1);
}

void TestSidebarModel::signedInThroughTheRealSessionStore()
{
    // The real service behind the store: every member read asks it for the token again.
    SidebarFixture f(SidebarFixture::Session::embedded);
    f.model->appear();
    // The embedded service first has to settle whether there is a stored session; the sign-in
    // starts from that settled state.
    QTRY_VERIFY(!f.store->isLoading());
    // signIn() hands back the failure instead of throwing it, and a null pointer means success.
    // The text is therefore built only when there is an error.
    const std::exception_ptr error = f.embedded->signIn(*f.store, QStringLiteral("google"));
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(f.model->isPolling());
    QCOMPARE(f.model->unreadCount(), 2);
    QCOMPARE(f.model->unreadMessages(), 5);
    QVERIFY(f.model->memberCard());
    QCOMPARE(f.model->userProfile()->followerCount, 12);
    // The uid is taken from the store rather than written out, because here the service and not
    // the fixture decides who the member is.
    QCOMPARE(f.site.requests("GET", "/api/" + kProfile).first().query.value("uid"), f.store->user()->uid);

    // Both values differ from the first round's 2 and 5, so seeing them proves that the poll, too,
    // got through with a token.
    f.site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"unread":7})"));
    f.site.setReply("GET", "/api/messages/unread-count.php", FakeReply::json(R"({"unread":8})"));
    f.clock.advance(SidebarModel::kPollInterval);
    QTRY_COMPARE(f.model->unreadCount(), 7);
    QTRY_COMPARE(f.model->unreadMessages(), 8);
    // Two reads of each count: one in the first round and one in the poll.
    QCOMPARE(f.count(kNotifications), 2);
    QCOMPARE(f.count(kMessages), 2);

    const QByteArray bearer = "Bearer " + f.embedded->storedToken().toUtf8();
    // "Bearer " alone is 7 characters. A longer value proves that a token is stored, so the loop
    // below cannot pass by comparing empty tokens.
    QVERIFY(bearer.size() > 7);
    // Only paths under /api/ are looked at, since the sign-in itself also leaves requests at the
    // fake site; what's new is left out because it is read without a token.
    for (const RecordedRequest &r : f.site.requests())
        if (r.path.startsWith(u"/api/") && !r.path.endsWith(kWhatsNew))
            QCOMPARE(r.header("Authorization"), bearer);
}

void TestSidebarModel::hidingPausesPolling()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());
    // Drops the first round from the record, so the numbers below count only what happens after
    // hiding.
    f.site.clearRequests();

    f.model->setApplicationHidden(true);
    QVERIFY(!f.model->isPolling());
    // Three poll periods go by while hidden; none of them may be made up for later.
    f.clock.advance(std::chrono::minutes(3));
    Quiet::watch();
    QCOMPARE(f.site.requests().size(), 0);

    // Shown again: nothing at once, the first poll 60 s later.
    f.model->setApplicationHidden(false);
    // The loop counts as running as soon as the window is shown, although its first read is a full
    // period away.
    QVERIFY(f.model->isPolling());
    Quiet::watch();
    QCOMPARE(f.site.requests().size(), 0);
    // The wait starts afresh at 60 s. Whatever was left of the old period when the window was
    // hidden is not carried over.
    QCOMPARE(f.clock.nextDueIn(), 60'000);
    f.clock.advance(60'000);
    QTRY_COMPARE(f.site.requests().size(), 3);

    // Shown while signed out: no loop.
    f.model->setApplicationHidden(true);
    // The member leaves while the window is hidden, so showing it again has to look at the current
    // sign-in state and not at whether a loop ran before.
    QVERIFY(f.report(std::nullopt));
    f.model->setApplicationHidden(false);
    QVERIFY(!f.model->isPolling());

    // The sidebar going away stops the loop too.
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());
    // Called with the member still signed in and the window shown, so retire() alone is what ends
    // the loop.
    f.model->retire();
    QVERIFY(!f.model->isPolling());
}

void TestSidebarModel::signOutClearsAndStops()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());
    // A member-only read still in flight when the member leaves applies nothing.
    f.site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"unread":9})").held());
    // Selecting Notifications plans a count read 2 s later; moving the clock by 2'000 sends it,
    // and the held reply keeps it open.
    f.model->selectionChanged(SidebarTab::notifications);
    f.clock.advance(2'000);
    // One held reply means the request has reached the site, so the sign-out below really happens
    // in the middle of a read.
    QTRY_COMPARE(f.site.heldCount(), 1);

    QVERIFY(f.report(std::nullopt));
    // The member's values are gone as soon as the report returns, without waiting for the network.
    QCOMPARE(f.model->unreadCount(), 0);
    QCOMPARE(f.model->unreadMessages(), 0);
    QVERIFY(!f.model->userProfile());
    QCOMPARE(f.model->newContentTabs().size(), 2); // the dots stay
    QVERIFY(!f.model->isPolling());
    // The late reply carries 9. Had it been applied after the sign-out, the count would go from 0
    // to 9 with no member there.
    f.site.releaseHeld();
    Quiet::watch();
    QCOMPARE(f.model->unreadCount(), 0);

    f.site.clearRequests();
    f.clock.advance(std::chrono::minutes(3));
    // With no member the selection must not plan its delayed read, and the three minutes before it
    // must not have woken a loop.
    f.model->selectionChanged(SidebarTab::notifications);
    f.clock.advance(2'000);
    Quiet::watch();
    QCOMPARE(f.site.requests().size(), 0);
}

void TestSidebarModel::failuresKeepThePreviousState()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());

    // Three kinds of failure in one round: a good status without the "unread" field, a server
    // error, and an array where an object is expected. A missing field is a failure here and not a
    // zero, so the old 2 stays.
    f.site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"count":1})"));
    f.site.setReply("GET", "/api/messages/unread-count.php", FakeReply::json(R"({"error":"x"})", 500));
    f.site.setReply("GET", "/api/whats-new.php", FakeReply::json("[]"));
    f.clock.advance(60'000);
    QTRY_COMPARE(f.site.requests().size(), 7);
    // One pending timer is the loop's next wait, which shows that the round is over and that a
    // failed read does not end the loop. Comparing earlier would prove nothing, as the values
    // would not have had a chance to change.
    QTRY_COMPARE(f.clock.pendingCount(), 1);
    QCOMPARE(f.model->unreadCount(), 2);
    QCOMPARE(f.model->unreadMessages(), 5);
    QCOMPARE(f.model->newContentTabs().size(), 2);

    // A failed profile read keeps the profile: the member changes, the profile read fails.
    f.site.setReply("GET", "/api/vazavar/user-profile.php", FakeReply::json(R"({"ok":false})", 404));
    // Only the uid differs, which is enough for the model to treat this as another member and to
    // read the profile again.
    HostedAuthUser other = SidebarFixture::member();
    other.uid = QStringLiteral("uid-8");
    QVERIFY(f.report(other));
    QTRY_COMPARE(f.count(kProfile), 2);
    QTRY_VERIFY(f.model->isPolling());
    // 12 comes from the first reply, read for uid-7; the 404 neither clears nor replaces it.
    QCOMPARE(f.model->userProfile()->followerCount, 12);
}

void TestSidebarModel::droppedFailuresLeaveADebugTrace()
{
    // Turns the category's debug output on, so the two messages are emitted and can be matched.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.screens.debug=true"));
    SidebarFixture f;
    f.site.setReply("GET", "/api/messages/unread-count.php", FakeReply::json(R"({"error":"x"})", 500));
    f.site.setReply("GET", "/api/whats-new.php", FakeReply::json("[]"));
    // Both expectations have to be set before the reads start. ignoreMessage() also fails the test
    // if its message does not appear, so this checks that the trace is written.
    QTest::ignoreMessage(QtDebugMsg, "Sidebar: messages/unread-count.php not refreshed: Server error (500)");
    // A pattern, because the text after the colon comes from the decoding error; it only has to be
    // there.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Sidebar: new content not refreshed: .+"));
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());
    // Filter rules hold for the whole process, so the added rule is taken back for the tests that
    // follow.
    QLoggingCategory::setFilterRules(QString());
}

void TestSidebarModel::newContentDots_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("dots");
    // A count of 0 gives no dot, just like a field that is not there.
    QTest::newRow("episodes only") << QByteArray(R"({"new_episodes":2,"new_photos":0})")
                                   << QList<int>{SidebarTab::episodes};
    // An empty object is a valid answer that says nothing is new, so it clears the dots. An empty
    // array, as in failuresKeepThePreviousState(), is a failure and keeps them.
    QTest::newRow("empty") << QByteArray("{}") << QList<int>{};
    // A null field counts as absent and does not spoil the rest of the reply: the 4 photos still
    // get their dot.
    QTest::newRow("null topics") << QByteArray(R"({"new_topics":null,"new_photos":4})")
                                 << QList<int>{SidebarTab::photos};
    // The reply names topics first but the list starts with episodes, so the order is the model's
    // own and not the reply's. new_topics is what lights the vazavar tab.
    QTest::newRow("all") << QByteArray(R"({"new_topics":1,"new_photos":1,"new_episodes":1})")
                         << QList<int>{SidebarTab::episodes, SidebarTab::vazavar, SidebarTab::photos};
}

void TestSidebarModel::newContentDots()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, dots);
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());
    // The first round has already set dots for episodes and vazavar. The new reply must replace
    // that set, so the row "empty" ends with none.
    f.site.setReply("GET", "/api/whats-new.php", FakeReply::json(reply));
    f.clock.advance(60'000);
    QTRY_COMPARE(f.count(kWhatsNew), 2);
    // The count of requests rises when the read is sent; the pending timer shows that its reply
    // has been handled as well.
    QTRY_COMPARE(f.clock.pendingCount(), 1);
    QVariantList expected;
    // The list is compared as the int variants it holds, in order.
    for (int tab : dots)
        expected.append(tab);
    QCOMPARE(f.model->newContentTabList(), expected);
}

void TestSidebarModel::selectingTabs()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());

    // Selecting Episodes removes its dot; the next reply brings it back.
    f.model->selectionChanged(SidebarTab::episodes);
    // The dot goes at once, without a request, and nothing on the site is told about it. That is
    // why the next poll's unchanged reply sets it again.
    QVERIFY(!f.model->newContentTabs().contains(SidebarTab::episodes));
    f.clock.advance(60'000);
    QTRY_VERIFY(f.model->newContentTabs().contains(SidebarTab::episodes));
    // Lets the round finish before the reply is changed, so the 0 below cannot be picked up by a
    // poll still under way.
    QTRY_COMPARE(f.clock.pendingCount(), 1);

    // Notifications keeps its badge until the count read 2 s later arrives.
    f.site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"unread":0})"));
    // Taken as a baseline because the first round and the poll have both read the count already.
    const int before = f.count(kNotifications);
    f.model->selectionChanged(SidebarTab::notifications);
    // At 1'999 ms the read is still 1 ms away, so the badge keeps its 2. The last millisecond
    // sends it, far ahead of the next 60 s poll.
    f.clock.advance(1'999);
    Quiet::watch();
    QCOMPARE(f.count(kNotifications), before);
    QCOMPARE(f.model->unreadCount(), 2);
    f.clock.advance(1);
    QTRY_COMPARE(f.model->unreadCount(), 0);
}

void TestSidebarModel::rowRules()
{
    SidebarFixture f;
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->isPolling());
    f.site.setReply("GET", "/api/whats-new.php", FakeReply::json(R"({"new_episodes":1})"));
    f.site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"unread":3})"));
    f.clock.advance(60'000);
    // The 3 shows that the poll has been answered; the first round had given 2.
    QTRY_COMPARE(f.model->unreadCount(), 3);

    QCOMPARE(f.model->badgeCount(SidebarTab::notifications), 3);
    // Messages keep the fixture's 5, as only the other two replies were changed.
    QCOMPARE(f.model->badgeCount(SidebarTab::messages), 5);
    // Episodes have something new, yet no number: that tab shows a dot, and its badge count stays
    // 0.
    QCOMPARE(f.model->badgeCount(SidebarTab::episodes), 0);
    QVERIFY(f.model->showsDot(SidebarTab::episodes));
    QVERIFY(!f.model->showsDot(SidebarTab::photos));
    QCOMPARE(f.model->accessibilityLabel(SidebarTab::notifications), "Notifications, 3 unread");
    // Messages have 5 unread at this point, but only the Notifications label speaks its count.
    QCOMPARE(f.model->accessibilityLabel(SidebarTab::messages), "Messages");
    // Rows are looked up by the tab's own value, so their order has to follow the enum.
    const SidebarRowState row = f.model->rows().at(SidebarTab::episodes);
    QCOMPARE(row.dot, true);

    QVERIFY(f.report(std::nullopt));
    // Signing out sets the count to 0, and at 0 the label is the bare title.
    QCOMPARE(f.model->accessibilityLabel(SidebarTab::notifications), "Notifications");
}

// Counts at the ends of the 64-bit range reach the view as text with every digit, which a
// double would round; any count but 0 has its badge.
void TestSidebarModel::countsKeepEveryDigit()
{
    SidebarFixture f;
    // Given as raw text so the digits reach the parser exactly. A double holds 53 bits and would
    // turn 9223372036854775807 into 9223372036854775808.
    f.site.setReply("GET", "/api/notifications/unread-count.php",
                    FakeReply::json(R"({"unread":9223372036854775807})"));
    f.site.setReply("GET", "/api/messages/unread-count.php",
                    FakeReply::json(R"({"unread":-9223372036854775808})"));
    f.site.setReply("GET", "/api/vazavar/user-profile.php",
                    FakeReply::json(R"({"profile":{"uid":"uid-7","follower_count":9223372036854775807,)"
                                    R"("following_count":-9223372036854775808,"badges":[]}})"));
    f.model->appear();
    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(f.model->userProfile().has_value());
    // The replies may arrive in any order, so the profile and both counts are waited for one by
    // one.
    QTRY_COMPARE(f.model->unreadMessages(), std::numeric_limits<qint64>::min());
    QTRY_COMPARE(f.model->unreadCount(), std::numeric_limits<qint64>::max());
    QCOMPARE(f.model->rows().at(SidebarTab::notifications).badgeText(), "9223372036854775807");
    // A negative count keeps its sign and still gets a badge; only 0, as on the episodes row,
    // gives empty text.
    QCOMPARE(f.model->rows().at(SidebarTab::messages).badgeText(), "-9223372036854775808");
    QCOMPARE(f.model->rows().at(SidebarTab::episodes).badgeText(), QString());
    // As the view reads the member card: through its properties.
    const QVariant card = f.model->property("memberCard");
    const QMetaObject &meta = MemberCard::staticMetaObject;
    // Reads a property by name from the value inside the variant, as a QML binding would. The
    // pointer leads into card, so card must stay alive while this is used.
    const auto read = [&](const char *name) {
        return meta.property(meta.indexOfProperty(name)).readOnGadget(card.constData()).toString();
    };
    QCOMPARE(read("followerCountText"), "9223372036854775807");
    QCOMPARE(read("followingCountText"), "-9223372036854775808");
}

void TestSidebarModel::continueWatching()
{
    SidebarFixture f;
    QVERIFY(!f.model->continueWatching());

    QList<Video> selected;
    f.model->setOnSelectVideo([&](const Video &v) { selected.append(v); });
    // With nothing in the history there is no tile, so opening it must not call the handler at
    // all.
    f.model->openContinueWatching();
    QVERIFY(selected.isEmpty());

    Video video;
    video.id = QStringLiteral("v1");
    video.title = QStringLiteral("Episode One");
    // Set only to show that the history does not keep it: the video handed back further down has
    // no description.
    video.description = QStringLiteral("dropped");
    video.thumbnailURL = QUrl(QStringLiteral("https://img.example/v1.jpg"));
    // Progress is held to the range 0 to 1, so 1.4 comes back as 1.0.
    f.history->record(video, 1.4);
    const auto tile = f.model->continueWatching();
    QVERIFY(tile);
    QCOMPARE(tile->progress, 1.0);
    QCOMPARE(tile->thumbnail, *video.thumbnailURL);

    // Signed out, the tile still opens the episode with only id, title and thumbnail.
    f.model->openContinueWatching();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().id, "v1");
    QCOMPARE(selected.first().title, "Episode One");
    QCOMPARE(selected.first().thumbnailURL, video.thumbnailURL);
    QVERIFY(!selected.first().description);

    // An entry made by hand, bypassing the history. An address that cannot be parsed gives no
    // thumbnail instead of an invalid one, and so does a null string.
    WatchHistoryEntry entry{
        QStringLiteral("v2"), QStringLiteral("T"), QStringLiteral("http://exa mple/%%"), -0.2, {}};
    QVERIFY(!SidebarModel::continueWatchingVideo(entry).thumbnailURL);
    entry.thumbnailURL = QString();
    QVERIFY(!SidebarModel::continueWatchingVideo(entry).thumbnailURL);

    // The player keeps the site's own picture path: the tile's picture is on the site; one
    // that is not a web address shows none.
    Video onSite;
    onSite.id = QStringLiteral("v0");
    onSite.thumbnailURL = QUrl(QStringLiteral("/uploads/thumbs/v0.jpg"));
    // The video recorded last is the one on the tile, so v0 now takes the place of v1.
    f.history->record(onSite, 0.5);
    // The stored path has no host and is resolved against the site's base address for display.
    QCOMPARE(f.model->continueWatching()->thumbnail,
             f.site.baseUrl().resolved(QUrl("/uploads/thumbs/v0.jpg")));
    onSite.id = QStringLiteral("v00");
    // Begins with "http" but is another scheme, so a test of the first letters alone would let it
    // through.
    onSite.thumbnailURL = QUrl(QStringLiteral("httpx://img.example/v00.jpg"));
    f.history->record(onSite, 0.5);
    // The tile itself is still there and can be opened; only its picture is left empty.
    QCOMPARE(f.model->continueWatching()->thumbnail, QUrl());
}

// The class is declared in this source file, so the moc output has to be included below for its
// slots to be found.
QTEST_MAIN(TestSidebarModel)
#include "tst_sidebarmodel.moc"
