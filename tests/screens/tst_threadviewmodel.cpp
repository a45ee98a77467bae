/*
 * Tests the view model of a message thread against a fake site and a clock that the test moves by
 * hand. A test gives the site its replies, opens the model, advances the clock to set off reloads
 * and heartbeats, then compares the model's state and the requests the site recorded. Replies must
 * be in place before the model is opened, because opening starts the first load. A held reply
 * keeps its request under way while the test acts, until it is released. Answers come through the
 * event loop, so a test waits for their effect before it compares anything that depends on them.
 */
#include "MessagesFixture.h"
#include "Quiet.h"
#include "ThreadViewModel.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// Makes the reply type known to Qt's meta-type system, so that it can be a column of test data, as
// in the tables for failed sends and reactions.
Q_DECLARE_METATYPE(FakeReply)

using namespace std::chrono_literals;

namespace {

const QString kThread = QStringLiteral("/api/messages/thread.php");
const QString kSend = QStringLiteral("/api/messages/send.php");
const QString kRead = QStringLiteral("/api/messages/read.php");
const QString kHeartbeat = QStringLiteral("/api/messages/heartbeat.php");
const QString kReact = QStringLiteral("/api/messages/react.php");
const QString kEdit = QStringLiteral("/api/messages/edit.php");

// The ids in the model's own order, oldest first. The site's thread replies list the newest first,
// so a reply with 9, 8, 7 is expected here as 7, 8, 9.
QList<qint64> ids(const ThreadViewModel &model)
{
    QList<qint64> out;
    for (const Message &m : model.messages())
        out.append(m.id);
    return out;
}

// The site's answer to a send carries an id, a body and a time and nothing else about the message.
// Sender, ownership, read flag and status have to be filled in by the model, which
// sendAppendsTheStoredMessage checks.
FakeReply sentReply(qint64 id, const QString &body)
{
    return FakeReply::json(
        QJsonDocument(
            QJsonObject{
                {"ok", true},
                {"message", QJsonObject{{"id", id}, {"body", body}, {"created_at", "2026-06-01 12:00:00"}}}})
            .toJson(QJsonDocument::Compact));
}

} // namespace

// Each test function, and each row of its data, runs with a fixture of its own. Before the first
// advance to a reload, the tests wait until the clock has two pending timers, the reload's and the
// heartbeat's: a timer set after the advance would count from the later time and the reload would
// not come.
class TestThreadViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startUpOrderAndFirstTimes_data();
    void startUpOrderAndFirstTimes();
    void reloadLoopEndsAtTheFifthFailureInARow_data();
    void reloadLoopEndsAtTheFifthFailureInARow();
    void earlierPagesAndReloadsMerge();
    void repliesForAnotherPartnerApplyNothing();
    void failedFirstLoadStillStartsTheLoops();
    void presenceAndName_data();
    void presenceAndName();
    void sendConditions_data();
    void sendConditions();
    void sendAppendsTheStoredMessage();
    void sendAlreadyListedAppendsNothing();
    void failedSendKeepsTheText_data();
    void failedSendKeepsTheText();
    void editWindow_data();
    void editWindow();
    void reactionThenOneReload_data();
    void reactionThenOneReload();
    void inlineEdit();
    void failedEditKeepsTheEditorOpen();
    void copyText();
    void mentionCompletesInTheComposer();
    void parseMessageDate_data();
    void parseMessageDate();

private:
    // The pointer returned stays owned by m_model, so it is valid until the next open() or
    // cleanup().
    ThreadViewModel *open(const QString &partner = QStringLiteral("p1"));
    std::unique_ptr<MessagesFixture> f;
    // Declared after the fixture, so that it is also destroyed before it: the model holds plain
    // pointers to the fixture's client, clock and store.
    std::unique_ptr<ThreadViewModel> m_model;
};

// A failed check in here makes QtTest skip the test function, so the tests can rely on a signed-in
// user.
void TestThreadViewModel::init()
{
    f = std::make_unique<MessagesFixture>();
    QVERIFY(f->signIn());
    // Requests made while signing in must not count in the tests' request totals.
    f->site.clearRequests();
}

void TestThreadViewModel::cleanup()
{
    // The model goes first, while the client, clock and store it points to still exist.
    m_model.reset();
    f.reset();
}

ThreadViewModel *TestThreadViewModel::open(const QString &partner)
{
    m_model = std::make_unique<ThreadViewModel>(
        ThreadViewModel::Dependencies{f->client.get(), &f->clock, f->store.get(), f->site.baseUrl()},
        partner);
    // Checks the list model's signals and indexes through every later change and reports a breach
    // as a test failure. The model is its parent, so it is deleted along with it.
    new QAbstractItemModelTester(m_model->messageList(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, m_model.get());
    // Starts the first load. The tests can see the loading state right after open(), since the
    // reply needs the event loop to arrive.
    m_model->appear();
    return m_model.get();
}

void TestThreadViewModel::startUpOrderAndFirstTimes_data()
{
    QTest::addColumn<QJsonArray>("messages");
    QTest::addColumn<QList<qint64>>("receipts");

    using F = MessagesFixture;
    // Of the four messages, 3 is read already and 1 is the member's own, though unread. That
    // leaves 4 and 2, and the receipt has to list them as 2, 4, the reverse of the site's order.
    QTest::newRow("the partner's unread, oldest first")
        << QJsonArray{F::message(4, false, false), F::message(3, false, true), F::message(2, false, false),
                      F::message(1, true, false)}
        << QList<qint64>{2, 4};
    QTest::newRow("all read: no receipt")
        << QJsonArray{F::message(2, false, true), F::message(1, true, false)} << QList<qint64>{};
}

// Follows the model from its first load to its first heartbeat: the load, one receipt for all
// unread messages, then both timers. The clock moves 14,999 + 1 + 44,999 + 1 ms, 60,000 in all,
// stopping 1 ms short of each due time to show that nothing comes early.
void TestThreadViewModel::startUpOrderAndFirstTimes()
{
    QFETCH(QJsonArray, messages);
    QFETCH(QList<qint64>, receipts);
    f->site.setReply("GET", kThread, FakeReply::json(MessagesFixture::thread(messages)));
    ThreadViewModel *model = open();
    QVERIFY(model->isLoading());
    QTRY_VERIFY(!model->isLoading());
    QList<qint64> shown = ids(*model);
    // Turned round to the site's order, newest first, so that the first id can be compared with
    // the first message of the reply.
    std::reverse(shown.begin(), shown.end());
    QCOMPARE(shown.size(), messages.size());
    QCOMPARE(shown.first(), messages.first().toObject().value("id").toInteger()); // oldest first
    QCOMPARE(f->threadRequests().first().query.value("partner"), "p1");

    if (receipts.isEmpty()) {
        Quiet::watch();
        QCOMPARE(f->site.requestCount("POST", kRead), 0);
    } else {
        // Both ids travel in a single request, not one request per message.
        QTRY_COMPARE(f->site.requestCount("POST", kRead), 1);
        QJsonArray expected;
        for (qint64 id : receipts)
            expected.append(id);
        QCOMPARE(f->lastBody("POST", kRead), QJsonObject({{"ids", expected}}));
        // The local copies keep their read flags until a reload brings new ones.
        QVERIFY(!model->messages().at(1).isRead || receipts.size() != 2);
    }
    // The reload comes 15 s after the receipts, the first heartbeat 60 s after.
    QTRY_COMPARE(f->clock.pendingCount(), 2);
    f->clock.advance(14'999);
    QCOMPARE(f->threadRequests().size(), 1);
    f->clock.advance(1);
    QTRY_COMPARE(f->threadRequests().size(), 2);
    // The reload has to finish and set the next one before the clock moves on, so that two timers
    // are pending again.
    QTRY_COMPARE(f->clock.pendingCount(), 2);
    f->clock.advance(45'000 - 1);
    QCOMPARE(f->site.requestCount("POST", kHeartbeat), 0);
    f->clock.advance(1);
    QTRY_COMPARE(f->site.requestCount("POST", kHeartbeat), 1);
    QCOMPARE(f->lastBody("POST", kHeartbeat), QJsonObject({{"ping", true}}));
    QCOMPARE(f->site.requests("POST", kHeartbeat).first().header("Authorization").startsWith("Bearer "),
             true);
}

void TestThreadViewModel::reloadLoopEndsAtTheFifthFailureInARow_data()
{
    QTest::addColumn<QString>("outcomes"); // one letter per reload: s(ucceeds), f(ails)
    QTest::addColumn<bool>("loopRunsOn");
    QTest::newRow("five failures end it") << "fffff" << false;
    // Eight failures in all, but no more than four in a row: the success in the middle sets the
    // count back to zero.
    QTest::newRow("four failures, a success, four failures") << "ffffsffff" << true;
    QTest::newRow("an undecodable reply counts as a failure") << "fffffx" << false;
}

// Plays one reload per outcome, then moves the clock on by a further minute. If the loop still
// runs, the site sees more thread requests than the ones counted here; if it has ended, the number
// stands still.
void TestThreadViewModel::reloadLoopEndsAtTheFifthFailureInARow()
{
    QFETCH(QString, outcomes);
    QFETCH(bool, loopRunsOn);
    const QByteArray good = MessagesFixture::thread({MessagesFixture::message(1, false)});
    f->site.setReply("GET", kThread, FakeReply::json(good));
    ThreadViewModel *model = open();
    QTRY_COMPARE(f->clock.pendingCount(), 2);
    // The first load is request number one. After "fffff" the count is 6, after "ffffsffff" it is
    // 10.
    int expected = 1;
    for (QChar outcome : outcomes) {
        if (outcome == u'x')
            continue;
        // The queued reply serves the next request alone; the standing good reply takes over after
        // it. A failure here is JSON that parses but has a number where the list of messages
        // belongs.
        f->site.queueReply("GET", kThread,
                           outcome == u's' ? FakeReply::json(good) : FakeReply::json(R"({"messages":5})"));
        f->clock.advance(ThreadViewModel::kRefreshInterval);
        ++expected;
        QTRY_COMPARE(f->threadRequests().size(), expected);
        // Gives the reply time to reach the model, so that its outcome is counted before the next
        // advance. The wait above shows only that the request has arrived at the site.
        Quiet::watch();
    }
    // Taken as a starting point because the reloads have already moved the clock past the first
    // heartbeat: five of them take 75 s.
    const int heartbeats = f->site.requestCount("POST", kHeartbeat);
    f->clock.advance(60s);
    QTRY_VERIFY(f->site.requestCount("POST", kHeartbeat) > heartbeats); // the heartbeat goes on
    Quiet::watch();
    QCOMPARE(f->threadRequests().size() > expected, loopRunsOn);
    QCOMPARE(ids(*model), QList<qint64>{1}); // failed reloads keep the list
}

// The list is put together from two sources, the newest page, which reloads replace, and the older
// pages the member asked for. The steps are a first page of 7 to 9, an older page of 5 and 6, and
// a reload that changes message 8 alone.
void TestThreadViewModel::earlierPagesAndReloadsMerge()
{
    using F = MessagesFixture;
    f->site.setReply(
        "GET", kThread,
        FakeReply::json(F::thread({F::message(9, false), F::message(8, true), F::message(7, false)}, true)));
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), (QList<qint64>{7, 8, 9}));
    QVERIFY(model->hasMore());

    // A second press while the page loads asks for nothing more.
    f->site.queueReply("GET", kThread,
                       FakeReply::json(F::thread({F::message(6, false), F::message(5, true)}, false)).held());
    model->loadMore();
    QTRY_COMPARE(f->site.heldCount(), 1);
    model->loadMore();
    Quiet::watch();
    QCOMPARE(f->threadRequests().size(), 2);
    // The older page is asked for by the oldest id listed, 7, and the site answers with what lies
    // before it.
    QCOMPARE(f->threadRequests().last().query.value("before_id"), "7");
    f->site.releaseHeld();
    QTRY_COMPARE(ids(*model), (QList<qint64>{5, 6, 7, 8, 9}));
    QVERIFY(!model->hasMore());

    // The reload replaces the newest page and keeps the older one; its copy of 8 wins and the
    // unchanged rows are not rebuilt.
    QSignalSpy inserted(model->messageList(), &QAbstractItemModel::rowsInserted);
    // The spies are set up after the older page has come in, so they see the reload and nothing
    // before it. One change signal with no insertion or removal means that the rows stayed in
    // place.
    QSignalSpy removed(model->messageList(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model->messageList(), &QAbstractItemModel::dataChanged);
    f->site.setReply(
        "GET", kThread,
        FakeReply::json(F::thread(
            {F::message(9, false), F::message(8, true, true, {{"was_edited", true}}), F::message(7, false)},
            true)));
    QTRY_COMPARE(f->clock.pendingCount(), 2);
    f->clock.advance(ThreadViewModel::kRefreshInterval);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(ids(*model), (QList<qint64>{5, 6, 7, 8, 9}));
    QCOMPARE(model->messages().at(3).wasEdited, true);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(removed.size(), 0);
    QVERIFY(!model->hasMore()); // the older page's answer stands
}

// Changing the partner while two requests for the old one are under way. Their late answers,
// message 101 from the load and 150 from the send, must not show up in p2's list, yet the send's
// answer still has to end the sending state.
void TestThreadViewModel::repliesForAnotherPartnerApplyNothing()
{
    using F = MessagesFixture;
    f->site.setHandler("GET", kThread, [](const RecordedRequest &r) {
        const qint64 base = r.query.value("partner") == u"p1" ? 100 : 200;
        return FakeReply::json(F::thread({F::message(base + 1, false, true)}));
    });
    // p1's first page and a send to p1 are both still on their way when p2 is chosen.
    f->site.queueReply("GET", kThread, FakeReply::json(F::thread({F::message(101, false)})).held());
    // Held as well, so that the site holds two replies before the partner changes.
    f->site.setReply("POST", kSend, sentReply(150, QStringLiteral("to p1")).held());
    ThreadViewModel *model = open();
    model->composer()->setText(QStringLiteral("to p1"));
    model->setEditText(QStringLiteral("kept"));
    model->submit();
    QTRY_COMPARE(f->site.heldCount(), 2);
    QVERIFY(!model->composer()->canSend());

    model->setPartnerUID(QStringLiteral("p2"));
    // The change of partner empties the composer but leaves the edit text alone.
    QCOMPARE(model->composer()->text(), QString());
    QCOMPARE(model->editText(), QStringLiteral("kept"));
    // The send to p1 has not been answered yet, so the composer still counts as sending, even
    // though p2's thread is now open.
    QVERIFY(model->composer()->isSending());
    QVERIFY(model->isLoading());
    // p2's first page arrives while p1's replies are still held, so the late answers meet a list
    // that is already filled.
    QTRY_COMPARE(ids(*model), QList<qint64>{201});
    f->site.releaseHeld();
    QTRY_VERIFY(!model->composer()->isSending()); // p2's send button is not left disabled
    Quiet::watch();
    QCOMPARE(ids(*model), QList<qint64>{201});
    QCOMPARE(model->composer()->errorMessage(), std::nullopt);
    QCOMPARE(f->threadRequests().last().query.value("partner"), "p2");
}

// An error on the first load leaves the list empty and sends no receipt, but both timers are set
// all the same. The next reload then fills the list without the member doing anything.
void TestThreadViewModel::failedFirstLoadStillStartsTheLoops()
{
    f->site.setReply("GET", kThread, FakeReply::json(R"({"error":"x"})", 500));
    ThreadViewModel *model = open();
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->messages().isEmpty());
    QCOMPARE(f->site.requestCount("POST", kRead), 0);
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread({MessagesFixture::message(3, false)})));
    QTRY_COMPARE(f->clock.pendingCount(), 2);
    f->clock.advance(ThreadViewModel::kRefreshInterval);
    QTRY_COMPARE(ids(*model), QList<qint64>{3});
}

// The name is the display name, else the handle, else "User". The presence text puts "Online"
// before a last-seen time, which is shown just as the site sent it. A photo path is taken over,
// while an address with the scheme "httpx" gives no picture.
void TestThreadViewModel::presenceAndName_data()
{
    QTest::addColumn<QJsonObject>("partner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("presence");
    QTest::addColumn<QString>("avatar");
    QTest::newRow("online wins over last seen")
        << QJsonObject{{"uid", "p1"}, {"handle", "theo"}, {"is_online", true}, {"last_seen", "yesterday"}}
        << "theo"
        << "Online"
        << "";
    QTest::newRow("last seen as sent") << QJsonObject{{"uid", "p1"},
                                                      {"display_name", "Theo"},
                                                      {"is_online", false},
                                                      {"last_seen", "2026-05-31 10:00:00"},
                                                      {"photo_url", "/a/p.jpg"}}
                                       << "Theo"
                                       << "Last seen 2026-05-31 10:00:00"
                                       << "/a/p.jpg";
    QTest::newRow("nothing known") << QJsonObject{{"uid", "p1"},
                                                  {"is_online", false},
                                                  {"photo_url", "httpx://evil.example/p.jpg"}}
                                   << "User"
                                   << ""
                                   << "";
}

void TestThreadViewModel::presenceAndName()
{
    QFETCH(QJsonObject, partner);
    QFETCH(QString, name);
    QFETCH(QString, presence);
    QFETCH(QString, avatar);
    f->site.setReply("GET", kThread, FakeReply::json(MessagesFixture::thread({}, false, false, partner)));
    ThreadViewModel *model = open();
    QTRY_VERIFY(model->hasPartner());
    QCOMPARE(model->partnerName(), name);
    QCOMPARE(model->presenceText(), presence);
    // Only the path is compared, so the table needs no site address.
    QCOMPARE(model->partnerAvatar().path(), avatar);
}

// Blanks and tabs are cut from both ends of a message, but line breaks and no-break spaces count
// as text. A message made of a single no-break space is therefore sent.
void TestThreadViewModel::sendConditions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("sentBody"); // empty: nothing is sent
    QTest::newRow("trimmed of blanks and tabs") << " \tHail! \t" << false << "Hail!";
    QTest::newRow("line break kept") << "Hail!\n" << false << "Hail!\n";
    QTest::newRow("no-break space is text") << "\u00a0" << false << "\u00a0";
    QTest::newRow("blanks and tabs only") << " \t " << false << "";
    QTest::newRow("blocked by the partner") << "Hail!" << true << "";
}

// The expected body serves twice: when it is empty, the composer must refuse to send and the site
// must see no request. The send reply is held, so that the second submit comes while the first is
// still under way.
void TestThreadViewModel::sendConditions()
{
    QFETCH(QString, text);
    QFETCH(bool, blocked);
    QFETCH(QString, sentBody);
    f->site.setReply("GET", kThread, FakeReply::json(MessagesFixture::thread({}, false, blocked)));
    f->site.setReply("POST", kSend, sentReply(77, sentBody).held());
    ThreadViewModel *model = open();
    // Whether the partner blocks the member comes with the thread, so the composer can be judged
    // only after the load.
    QTRY_VERIFY(model->hasPartner());
    model->composer()->setText(text);
    QCOMPARE(model->composer()->canSend(), !sentBody.isEmpty());
    model->submit();
    model->submit(); // Return pressed twice: the second comes while sending
    Quiet::watch();
    QCOMPARE(f->site.requestCount("POST", kSend), sentBody.isEmpty() ? 0 : 1);
    if (sentBody.isEmpty())
        return;
    QCOMPARE(f->lastBody("POST", kSend), QJsonObject({{"receiver", "p1"}, {"body", sentBody}}));
    QCOMPARE(model->composer()->text(), text); // emptied only once the site has answered
    // There is still text to send; the send under way is what holds the button back.
    QVERIFY(model->composer()->hasSendableText() && !model->composer()->canSend());
    f->site.releaseHeld();
    QTRY_VERIFY(!model->composer()->isSending());
    QCOMPARE(model->composer()->text(), QString());
}

// The body typed and the body in the reply differ on purpose: the row added must show what the
// site stored.
void TestThreadViewModel::sendAppendsTheStoredMessage()
{
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread({MessagesFixture::message(5, false)})));
    f->site.setReply("POST", kSend, sentReply(6, QStringLiteral("as stored")));
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    model->composer()->setText(QStringLiteral("as typed"));
    model->submit();
    QTRY_COMPARE(ids(*model), (QList<qint64>{5, 6}));
    Message expected;
    expected.id = 6;
    expected.senderUID = f->store->user()->uid;
    expected.body = QStringLiteral("as stored");
    expected.isMine = true;
    expected.isRead = false;
    expected.status = QStringLiteral("sent");
    expected.createdAt = QStringLiteral("2026-06-01 12:00:00");
    // With an empty uid, the comparison below would also pass for a message whose sender was never
    // filled in.
    QVERIFY(!expected.senderUID.isEmpty());
    // Compares whole messages, so a field the model sets differently fails the test even if it is
    // not named above.
    QVERIFY(model->messages().last() == expected);
}

// A reload can list the new message before the send's own answer arrives. The answer must then add
// no second row with id 6, and must not put the status back from "delivered" to "sent".
void TestThreadViewModel::sendAlreadyListedAppendsNothing()
{
    using F = MessagesFixture;
    f->site.setReply("GET", kThread, FakeReply::json(F::thread({F::message(5, false)})));
    f->site.setReply("POST", kSend, sentReply(6, QStringLiteral("hi")).held());
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    model->composer()->setText(QStringLiteral("hi"));
    model->submit();
    QTRY_COMPARE(f->site.heldCount(), 1);
    f->site.setReply("GET", kThread,
                     FakeReply::json(F::thread(
                         {F::message(6, true, false, {{"status", "delivered"}}), F::message(5, false)})));
    QTRY_COMPARE(f->clock.pendingCount(), 2);
    f->clock.advance(ThreadViewModel::kRefreshInterval);
    QTRY_COMPARE(ids(*model), (QList<qint64>{5, 6}));
    f->site.releaseHeld();
    QTRY_VERIFY(!model->composer()->isSending());
    QCOMPARE(ids(*model), (QList<qint64>{5, 6}));
    QCOMPARE(model->messages().last().status, QStringLiteral("delivered"));
}

// For an error status the member sees the status, not the reply's own text ("down"). For a
// refusal, the site's reason is shown if there is one, else a general line, which also stands for
// replies that cannot be read.
void TestThreadViewModel::failedSendKeepsTheText_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error");
    QTest::newRow("server error") << FakeReply::json(R"({"error":"down"})", 500) << "Server error (500)";
    QTest::newRow("refused") << FakeReply::json(R"({"ok":false,"error":"Slow down"})") << "Slow down";
    QTest::newRow("refused without a reason")
        << FakeReply::json(R"({"ok":false})") << "Could not send message";
    // What the decoder says goes to the log, not to the member.
    QTest::newRow("undecodable") << FakeReply::json(R"({"ok":true})") << "Could not send message";
    QTest::newRow("not JSON") << FakeReply::json("<html>busy</html>") << "Could not send message";
}

// After a failure the text stays as typed, blanks included, the list is unchanged and the composer
// can send again at once.
void TestThreadViewModel::failedSendKeepsTheText()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread({MessagesFixture::message(5, false)})));
    f->site.setReply("POST", kSend, reply);
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    model->composer()->setText(QStringLiteral(" keep me "));
    model->submit();
    QTRY_VERIFY(model->composer()->errorMessage().has_value());
    QVERIFY(!model->composer()->isSending());
    QCOMPARE(model->composer()->text(), QStringLiteral(" keep me "));
    QCOMPARE(ids(*model), QList<qint64>{5});
    QCOMPARE(*model->composer()->errorMessage(), error);
    QVERIFY(model->composer()->canSend());
    // The next send clears the line.
    f->site.setReply("POST", kSend, sentReply(6, QStringLiteral("keep me")).held());
    // The reply is held, so the error line must go when the send starts, not when it succeeds.
    model->submit();
    QTRY_COMPARE(f->site.heldCount(), 1);
    QCOMPARE(model->composer()->errorMessage(), std::nullopt);
    f->site.releaseHeld();
}

void TestThreadViewModel::editWindow_data()
{
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("editable");
    // The clock stands at 2026-06-01 12:00:00 UTC.
    QTest::newRow("899 s ago") << "2026-06-01 11:45:01" << true << true;
    // The limit itself is outside the window: at 899 s a message can still be edited, at 900 s no
    // longer.
    QTest::newRow("900 s ago") << "2026-06-01 11:45:00" << true << false;
    // 13:50 at two hours ahead of UTC is 11:50 UTC, so the offset has to be taken into account;
    // read as plain UTC, the time would lie in the future.
    QTest::newRow("ISO, 10 minutes ago") << "2026-06-01T13:50:00+02:00" << true << true;
    // A time ahead of the clock gives a negative age, which counts as within the window.
    QTest::newRow("in the future") << "2026-06-02T00:00:00.500Z" << true << true;
    // Without a readable date there is no age to compare, and the message cannot be edited.
    QTest::newRow("unparsable") << "01/06/2026 11:59" << true << false;
    // Only 60 s old, so it is ownership alone that rules it out.
    QTest::newRow("the partner's") << "2026-06-01 11:59:00" << false << false;
}

void TestThreadViewModel::editWindow()
{
    QFETCH(QString, createdAt);
    QFETCH(bool, mine);
    QFETCH(bool, editable);
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread(
                         {MessagesFixture::message(5, mine, true, {{"created_at", createdAt}})})));
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    QCOMPARE(model->canEditMessageAt(0), editable);
}

void TestThreadViewModel::reactionThenOneReload_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("reloads");
    QTest::newRow("accepted") << FakeReply::json(R"({"ok":true})") << 1;
    QTest::newRow("refused") << FakeReply::json(R"({"ok":false,"error":"no"})") << 0;
    QTest::newRow("failed") << FakeReply::json("{}", 500) << 0;
}

// An accepted reaction is followed by one reload, which brings the total to two thread requests;
// after a refusal or an error it stays at one. The clock is not advanced, so the timed reload
// cannot be mistaken for this one.
void TestThreadViewModel::reactionThenOneReload()
{
    QFETCH(FakeReply, reply);
    QFETCH(int, reloads);
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread({MessagesFixture::message(5, false)})));
    f->site.setReply("POST", kReact, reply);
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    QList<ReactionChoice> choices = model->reactionChoices();
    QCOMPARE(choices.first().label, QStringLiteral("🔥 Fire"));
    model->react(0, QStringLiteral("fire"));
    QTRY_COMPARE(f->site.requestCount("POST", kReact), 1);
    QCOMPARE(f->lastBody("POST", kReact), QJsonObject({{"message_id", 5}, {"reaction", "fire"}}));
    if (reloads > 0)
        QTRY_COMPARE(f->threadRequests().size(), 1 + reloads);
    Quiet::watch(); // for no second reload
    QCOMPARE(f->threadRequests().size(), 1 + reloads);
}

// An edit from opening to reload, with the editor closed while the save is still under way.
// Closing it does not take back the request: the saving state lasts until the answer and the
// reload are in.
void TestThreadViewModel::inlineEdit()
{
    using F = MessagesFixture;
    f->site.setReply(
        "GET", kThread,
        FakeReply::json(F::thread({F::message(5, true, true, {{"created_at", "2026-06-01 11:55:00"}})})));
    f->site.setReply("POST", kEdit, FakeReply::json(R"({"ok":true})").held());
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    model->startEditingAt(0);
    QCOMPARE(model->editingMessageId(), 5);
    QCOMPARE(model->editText(), QStringLiteral("Message 5"));
    // Unlike a message being sent, an edit loses line breaks at its ends too, so this text is
    // empty once trimmed and cannot be saved.
    model->setEditText(QStringLiteral(" \n\t "));
    QVERIFY(!model->canSaveEdit());
    model->setEditText(QStringLiteral("\n  new words \n"));
    QVERIFY(model->canSaveEdit());
    model->save();
    QTRY_COMPARE(f->site.heldCount(), 1);
    QCOMPARE(f->lastBody("POST", kEdit), QJsonObject({{"message_id", 5}, {"body", "new words"}}));
    QVERIFY(model->isSavingEdit() && !model->canSaveEdit());
    model->cancelEdit(); // works while the save runs
    QCOMPARE(model->editingMessageId(), std::nullopt);
    QVERIFY(model->isSavingEdit());
    // Set before the save's reply is released, because the reload that follows a successful save
    // must find the new text.
    f->site.setReply("GET", kThread,
                     FakeReply::json(F::thread(
                         {F::message(5, true, true, {{"body", "new words"}, {"was_edited", true}})})));
    f->site.releaseHeld();
    QTRY_VERIFY(!model->isSavingEdit());
    // Compared without waiting: the saving state ends only after the reload, so the second request
    // and the new body must be there by now.
    QCOMPARE(f->threadRequests().size(), 2);
    QCOMPARE(model->messages().first().body, QStringLiteral("new words"));
    QCOMPARE(model->editText(), QString());
}

// A refused save leaves the editor open with the member's words, shows the site's reason on the
// composer's error line and does not reload the thread.
void TestThreadViewModel::failedEditKeepsTheEditorOpen()
{
    using F = MessagesFixture;
    f->site.setReply("GET", kThread, FakeReply::json(F::thread({F::message(5, true)})));
    f->site.setReply("POST", kEdit, FakeReply::json(R"({"ok":false,"error":"Too late to edit"})"));
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    model->startEditingAt(0);
    model->setEditText(QStringLiteral("changed"));
    model->save();
    QTRY_VERIFY(model->composer()->errorMessage().has_value());
    QCOMPARE(*model->composer()->errorMessage(), QStringLiteral("Too late to edit"));
    QCOMPARE(model->editingMessageId(), 5);
    QCOMPARE(model->editText(), QStringLiteral("changed"));
    QVERIFY(!model->isSavingEdit());
    QCOMPARE(f->threadRequests().size(), 1);
}

// The copy is the body just as sent, with its outer blanks and its tags as plain characters.
void TestThreadViewModel::copyText()
{
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread(
                         {MessagesFixture::message(5, false, true, {{"body", "  <b>as sent</b> "}})})));
    ThreadViewModel *model = open();
    QTRY_COMPARE(ids(*model), QList<qint64>{5});
    model->copyMessageText(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  <b>as sent</b> "));
}

// A search for the text after the "@", then the choice of its first result. The choice replaces
// "@th" with the full handle and a blank, so that the member can go on typing.
void TestThreadViewModel::mentionCompletesInTheComposer()
{
    f->site.setReply("GET", kThread, FakeReply::json(MessagesFixture::thread({})));
    f->site.setReply("GET", "/api/vazavar/mention-search.php",
                     FakeReply::json(R"({"users":[{"uid":"u1","handle":"theomarsh"}]})"));
    f->site.setReply("POST", kSend, sentReply(9, QStringLiteral("Hi @theomarsh")));
    ThreadViewModel *model = open();
    QTRY_VERIFY(model->hasPartner());
    model->composer()->setText(QStringLiteral("Hi @th"));
    // The search waits on the test's clock, so it does not start until the clock moves; one second
    // is enough.
    f->clock.advance(1000);
    QTRY_VERIFY(model->composer()->mentions()->isVisible());
    QCOMPARE(f->site.requests("GET", "/api/vazavar/mention-search.php").first().query.value("q"), "th");
    model->composer()->mentions()->choose(0);
    QCOMPARE(model->composer()->text(), QStringLiteral("Hi @theomarsh "));
    QVERIFY(model->composer()->canSend());
    // The text emptied after a send is not the member's typing: no search follows it.
    model->submit();
    QTRY_COMPARE(model->composer()->text(), QString());
    // The same advance that set off the search above; the count of requests must stay at one.
    f->clock.advance(1000);
    Quiet::watch();
    QCOMPARE(f->site.requestCount("GET", "/api/vazavar/mention-search.php"), 1);
    QVERIFY(!model->composer()->mentions()->isVisible());
}

// The three readable texts name the same moment, 12:00 UTC on 1 June 2026: 14:00 at two hours
// ahead is 12:00 UTC, and a text without a zone is taken as UTC. One expected date therefore
// serves them all.
void TestThreadViewModel::parseMessageDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::newRow("ISO with fraction") << "2026-06-01T12:00:00.000Z" << true;
    QTest::newRow("ISO") << "2026-06-01T14:00:00+02:00" << true;
    QTest::newRow("plain, read as UTC") << "2026-06-01 12:00:00" << true;
    QTest::newRow("slashes") << "2026/06/01 12:00:00" << false;
}

void TestThreadViewModel::parseMessageDate()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    const auto date = ThreadViewModel::parseMessageDate(text);
    QCOMPARE(date.has_value(), parses);
    if (parses)
        QCOMPARE(*date, QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
}

QTEST_MAIN(TestThreadViewModel)
#include "tst_threadviewmodel.moc"
