/*
 * Checks the reply thread under one external comment by running ExternalCommentReplyThreadModel
 * against a local FakeSite: opening, posting, editing, deleting and the fields of each row. init()
 * sets a lasting answer for the list, which a test replaces with setReply() or precedes with a
 * single answer from queueReply(). A load started by toggleExpanded() is awaited through
 * isLoading(), while posting, saving and deleting return tasks that QCoro::waitFor() runs to their
 * end. The member id given to the thread decides which replies are the member's own; the client's
 * token signs the posts.
 */
#include "APIClient.h"
#include "Clock.h"
#include "ExternalCommentReplyThreadModel.h"
#include "FakeSite.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {

// One mirrored reply without an id and one site reply with id 7 by "me". Only the second can be
// edited or deleted, so the tests use 7 throughout.
const QByteArray kTwoReplies = R"({"replies":[{"kind":"youtube","body":"first","yt_comment_id":"y1"},)"
                               R"({"kind":"site","body":"mine","id":7,"uid":"me","display_name":"Ann"}]})";

// A coroutine, since the client awaits its token. It finishes without suspending, and the site
// then sees "Bearer member-token".
QCoro::Task<QString> token()
{
    co_return QStringLiteral("member-token");
}

} // namespace

// Each test function and data row gets a new site with no recorded requests. count() depends on
// this, as it counts from the start of the site.
class TestExternalCommentReplyThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openingLoadsOnlyWhileEmpty();
    void failedLoadKeepsItsTextUntilAnAction();
    void postSendsTrimmedTextOnce();
    void editReloadsThenCloses();
    void deleteRemovesTheReply();
    void authorsAndTimes_data();
    void authorsAndTimes();
    void rowFields_data();
    void rowFields();
    void editorMovesBetweenOwnRows();
    void countText_data();
    void countText();

private:
    // The total is the number of replies announced for the comment. Its default of 4 differs from
    // the two replies the site returns, so a test can see which number is shown. A uid of nullopt
    // means signed out.
    std::unique_ptr<ExternalCommentReplyThreadModel> makeThread(int total = 4, QString source = "youtube",
                                                                std::optional<QString> uid = QString("me"));
    int count(const QByteArray &method) const;

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<ManualClock> m_clock;
};

void TestExternalCommentReplyThread::init()
{
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    m_site->setReply("GET", "/api/episode-comment-replies.php", FakeReply::json(kTwoReplies));
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    m_client = std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), token, m_clock.get());
}

void TestExternalCommentReplyThread::cleanup()
{
    // The client goes first, while the site, the network manager and the clock it was given still
    // exist.
    m_client.reset();
    m_site.reset();
}

std::unique_ptr<ExternalCommentReplyThreadModel>
TestExternalCommentReplyThread::makeThread(int total, QString source, std::optional<QString> uid)
{
    // "c1" is the id of the comment. It comes back as "comment_id" when the list is read and as
    // "parent_external_id" when a reply is posted.
    return std::make_unique<ExternalCommentReplyThreadModel>(m_client.get(), source, "c1", total, uid,
                                                             QUrl("https://velmora.example"));
}

int TestExternalCommentReplyThread::count(const QByteArray &method) const
{
    // Adds the result of each comparison, 1 for a match and 0 otherwise. The path is not looked
    // at, so all requests with that method count.
    int n = 0;
    for (const RecordedRequest &r : m_site->requests())
        n += r.method == method;
    return n;
}

void TestExternalCommentReplyThread::openingLoadsOnlyWhileEmpty()
{
    auto thread = makeThread();
    thread->toggleExpanded();
    // Opening starts the load within the call, so the flag is already set before the event loop
    // runs.
    QVERIFY(thread->isLoading());
    QTRY_VERIFY(!thread->isLoading());
    QCOMPARE(thread->replies().size(), 2);
    const RecordedRequest list = m_site->requests().first();
    QCOMPARE(list.query, (QMap<QString, QString>{{"source", "youtube"}, {"comment_id", "c1"}}));
    // The list is read without a token although the client could supply one.
    QVERIFY(list.header("Authorization").isNull());
    QVERIFY(thread->isOwn(thread->replies().at(1)));
    QVERIFY(!thread->isOwn(thread->replies().at(0)));

    // Closes and opens again. The replies are still there, so the number of GET requests stays at
    // one.
    thread->toggleExpanded();
    thread->toggleExpanded();
    QCOMPARE(count("GET"), 1);
    // The announced total of 4 is shown, not the two replies that were loaded.
    QCOMPARE(thread->shownCount(), 4);
}

void TestExternalCommentReplyThread::failedLoadKeepsItsTextUntilAnAction()
{
    // Only the first load is refused. The second one gets the lasting answer from init() and
    // succeeds.
    m_site->queueReply("GET", "/api/episode-comment-replies.php", FakeReply::json("{}", 403));
    auto thread = makeThread();
    thread->toggleExpanded();
    QTRY_VERIFY(!thread->isLoading());
    QCOMPARE(thread->errorMessage(), std::optional<QString>("Access denied"));
    thread->toggleExpanded();
    thread->toggleExpanded(); // still empty: asks again, and success keeps the text
    QTRY_VERIFY(!thread->isLoading());
    QCOMPARE(count("GET"), 2);
    // A successful load leaves the old error text in place; only an action of the member, such as
    // the post below, clears it.
    QCOMPARE(thread->errorMessage(), std::optional<QString>("Access denied"));

    m_site->setReply("POST", "/api/external-comment-reply.php",
                     FakeReply::json(R"({"ok":true,"reply":{"kind":"site","body":"x","id":9}})"));
    thread->composer()->setText("x");
    // A QCoro task starts running when it is called, up to its first real wait. The error is
    // therefore gone on the next line, before the site has answered.
    auto post = thread->postReply();
    QCOMPARE(thread->errorMessage(), std::nullopt);
    // The post works on the thread, so it has to end before the thread is destroyed at the end of
    // the test.
    QCoro::waitFor(post);
}

void TestExternalCommentReplyThread::postSendsTrimmedTextOnce()
{
    m_site->setReply(
        "POST", "/api/external-comment-reply.php",
        FakeReply::json(R"({"ok":true,"reply":{"kind":"site","body":"hello","id":9,"uid":"me"}})"));
    auto thread = makeThread(0);
    thread->openForReply();
    // With a total of 0 there is nothing to fetch, so opening the thread for a first reply sends
    // no request.
    QCOMPARE(count("GET"), 0);

    thread->composer()->setText(" \t ");
    // Spaces and tabs alone do not make a reply.
    QVERIFY(!thread->composer()->canSend());
    thread->composer()->setText("  hello\t");
    // Both calls are made before the event loop runs, so the second one finds the first still
    // under way. It must end without sending, or the reply would appear twice on the site.
    auto first = thread->postReply();
    auto second = thread->postReply(); // Return again while the first post runs
    QCoro::waitFor(first);
    QCoro::waitFor(second);
    QCOMPARE(count("POST"), 1);
    const QJsonObject body = QJsonDocument::fromJson(m_site->requests().last().body).object();
    // The text goes out trimmed: "  hello\t" becomes "hello".
    QCOMPARE(body, (QJsonObject{{"source", "youtube"}, {"parent_external_id", "c1"}, {"body", "hello"}}));
    QCOMPARE(m_site->requests().last().header("Authorization"), QByteArray("Bearer member-token"));
    QCOMPARE(thread->replies().size(), 1);
    // The composer is emptied only once the post has succeeded. The failed post below keeps its
    // text so that it can be sent again.
    QCOMPARE(thread->composer()->text(), QString());
    // The total was 0, but one reply is now held, so the larger number is shown.
    QCOMPARE(thread->shownCount(), 1);

    // Line breaks alone are not blank for the composer; "ok": false is a failure that keeps the text.
    m_site->setReply("POST", "/api/external-comment-reply.php",
                     FakeReply::json(R"({"ok":false,"reply":{"kind":"site","body":"\n"}})"));
    thread->composer()->setText("\n");
    QVERIFY(thread->composer()->canSend());
    QCoro::waitFor(thread->postReply());
    // The answer has status 200 and holds a reply, so "ok" alone decides that this is a failure.
    QVERIFY(thread->errorMessage().has_value());
    QCOMPARE(thread->composer()->text(), QString("\n"));
    QCOMPARE(thread->replies().size(), 1);
}

void TestExternalCommentReplyThread::editReloadsThenCloses()
{
    auto thread = makeThread();
    thread->toggleExpanded();
    QTRY_VERIFY(!thread->isLoading());
    // Starting an edit fills the editor with the present body of the reply.
    thread->startEditing(thread->replies().at(1));
    QCOMPARE(thread->editText(), QString("mine"));
    // An edit made only of blanks and line breaks cannot be saved. The composer is less strict and
    // lets a lone line break through, see postSendsTrimmedTextOnce().
    thread->setEditText(" \n ");
    QVERIFY(!thread->canSave());

    // The first save fails. The editor must stay open on reply 7 with the text exactly as typed,
    // including the outer blanks, so that nothing is lost.
    m_site->queueReply("PATCH", "/api/external-comment-reply.php", FakeReply::json("{}", 500));
    thread->setEditText(" changed\n");
    QCoro::waitFor(thread->saveEdit(7));
    QCOMPARE(thread->errorMessage(), std::optional<QString>("Server error (500)"));
    QCOMPARE(thread->editingReplyId(), std::optional<qint64>(7));
    QCOMPARE(thread->editText(), QString(" changed\n"));

    m_site->setReply("PATCH", "/api/external-comment-reply.php",
                     FakeReply::json(R"({"ok":true,"body":"changed","edited_at":"2026-01-01 10:00:00"})"));
    QCoro::waitFor(thread->saveEdit(7));
    // A successful save reads the list again, so the PATCH is the last request but one. Its body
    // is trimmed at both ends, line break included: " changed\n" becomes "changed".
    QCOMPARE(QJsonDocument::fromJson(m_site->requests().at(m_site->requests().size() - 2).body).object(),
             (QJsonObject{{"id", 7}, {"body", "changed"}}));
    QCOMPARE(m_site->requests().last().method, QByteArray("GET"));
    // By the time the task ends, the list has been requested again and the editor is closed.
    QCOMPARE(thread->editingReplyId(), std::nullopt);
    QVERIFY(!thread->isSavingEdit());
}

void TestExternalCommentReplyThread::deleteRemovesTheReply()
{
    auto thread = makeThread(2);
    thread->toggleExpanded();
    QTRY_VERIFY(!thread->isLoading());
    // The site refuses the first delete. The reply has to stay in the list, since it is taken out
    // only when the site has agreed.
    m_site->queueReply("DELETE", "/api/external-comment-reply.php", FakeReply::json("{}", 401));
    QCoro::waitFor(thread->deleteReply(7));
    QCOMPARE(thread->errorMessage(), std::optional<QString>("Sign in required"));
    QCOMPARE(thread->replies().size(), 2);

    m_site->setReply("DELETE", "/api/external-comment-reply.php", FakeReply::json(R"({"ok":true})"));
    QCoro::waitFor(thread->deleteReply(7));
    // The id travels in the JSON body of the DELETE request.
    QCOMPARE(QJsonDocument::fromJson(m_site->requests().last().body).object(), (QJsonObject{{"id", 7}}));
    QCOMPARE(thread->replies().size(), 1);
    QCOMPARE(thread->replies().first().body, QString("first"));
    // The announced total of 2 is not lowered by the delete, so 2 is still shown with one reply
    // left.
    QCOMPARE(thread->shownCount(), 2);
    // The reply is removed from the list in memory; unlike a saved edit, a delete does not read
    // the list again.
    QCOMPARE(count("GET"), 1);
}

// Times are worked out against the fixed noon UTC of 1 January 2026 in authorsAndTimes().
void TestExternalCommentReplyThread::authorsAndTimes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("time");

    // A site reply without a name gets "Velmoran", while the next row has an empty name, which
    // stays empty. Absent and empty are two different cases.
    QTest::newRow("site without name")
        << "youtube" << QByteArray(R"({"kind":"site","body":"b"})") << "Velmoran"
        << "";
    // From 11:54:59.500 to 12:00 is five minutes and half a second, which is cut to "5m ago". The
    // row also proves that a stamp with milliseconds is read.
    QTest::newRow("site with empty name, ms stamp")
        << "youtube"
        << QByteArray(
               R"({"kind":"site","body":"b","display_name":"","posted_at":"2026-01-01T11:54:59.500Z"})")
        << ""
        << "5m ago";
    // This stamp names no time zone and is taken as UTC, so 09:00 is three hours before noon
    // whatever the zone of the machine.
    QTest::newRow("platform without name, plain stamp")
        << "youtube" << QByteArray(R"({"kind":"youtube","body":"b","yt_published_at":"2026-01-01 09:00:00"})")
        << "YouTube User"
        << "3h ago";
    // Without "posted_at" a site reply uses the platform's stamp: 10:00 at offset +00:00 is two
    // hours before noon.
    QTest::newRow("site falls back to the platform time")
        << "youtube"
        << QByteArray(R"({"kind":"site","body":"b","yt_published_at":"2026-01-01T10:00:00+00:00"})")
        << "Velmoran"
        << "2h ago";
    // A stamp that cannot be read as a date is shown as it stands.
    QTest::newRow("social network, unreadable stamp")
        << "facebook" << QByteArray(R"({"kind":"facebook","body":"b","fb_created_time":"yesterday"})")
        << "Facebook User"
        << "yesterday";
}

void TestExternalCommentReplyThread::authorsAndTimes()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, reply);
    QFETCH(QString, author);
    QFETCH(QString, time);
    auto thread = makeThread(0, source);
    // Decoding real JSON keeps a key that is absent apart from one that is empty, which the rows
    // above depend on.
    const ExternalCommentReply r = decodeJson<ExternalCommentReply>(reply);
    QCOMPARE(thread->authorName(r), author);
    const auto stamp = thread->timestamp(r);
    const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // timestamp() gives nothing when the reply has no stamp, and the row then expects an empty
    // text. timeText() takes the present time as an argument, so the ManualClock plays no part.
    QCOMPARE(stamp ? ExternalCommentReplyThreadModel::timeText(*stamp, now) : QString(), time);
}

void TestExternalCommentReplyThread::rowFields_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QUrl>("avatar");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<qint64>("likes");

    // The picture is a path on the site, so it is completed with the site address given to the
    // thread.
    const QByteArray own = R"({"kind":"site","body":"b","id":7,"uid":"me","photo_url":"/p/me.png",)"
                           R"("status":"pending","like_count":2})";
    QTest::newRow("own, site path picture")
        << "youtube" << true << own << "VLM" << QUrl("https://velmora.example/p/me.png") << true << true
        << qint64(2);
    // The same reply seen without a member id: it is no longer the viewer's own, but its pending
    // mark does not depend on who is looking.
    QTest::newRow("own while signed out")
        << "youtube" << false << own << "VLM" << QUrl("https://velmora.example/p/me.png") << false << true
        << qint64(2);
    // Only web addresses and site paths give a picture, so "httpx" leaves it empty. The status is
    // compared with its case, so "Pending" is not pending, and an absent like count is 0.
    QTest::newRow("another member, other scheme, status case")
        << "youtube" << true
        << QByteArray(R"({"kind":"site","body":"b","id":8,"uid":"you","photo_url":"httpx://h/a.png",)"
                      R"("status":"Pending"})")
        << "VLM" << QUrl() << false << false << qint64(0);
    // The uid matches, but without an id there is nothing an edit or a delete could name, so the
    // row does not count as own.
    QTest::newRow("site reply without id")
        << "youtube" << true << QByteArray(R"({"kind":"site","body":"b","uid":"me"})") << "VLM" << QUrl()
        << false << false << qint64(0);
    // For a mirrored reply the platform's picture wins over "photo_url", and a matching uid does
    // not make it the member's own.
    QTest::newRow("mirrored from the platform")
        << "youtube" << true
        << QByteArray(R"({"kind":"youtube","body":"b","uid":"me","yt_user_photo":"https://yt.example/a.jpg",)"
                      R"("photo_url":"https://site.example/no.png","like_count":0})")
        << "YouTube" << QUrl("https://yt.example/a.jpg") << false << false << qint64(0);
    // Replies from this network carry their picture under the same "yt_user_photo" key, and a
    // plain http address is accepted.
    QTest::newRow("mirrored from the social network")
        << "facebook" << true
        << QByteArray(R"({"kind":"facebook","body":"b","yt_user_photo":"http://cdn.example/f.jpg"})")
        << "Facebook" << QUrl("http://cdn.example/f.jpg") << false << false << qint64(0);
    // The row writes the count with every digit, which a double would round.
    QTest::newRow("the largest count")
        << "youtube" << true
        << QByteArray(R"({"kind":"youtube","body":"b","like_count":9223372036854775807})") << "YouTube"
        << QUrl() << false << false << std::numeric_limits<qint64>::max();
}

void TestExternalCommentReplyThread::rowFields()
{
    QFETCH(QString, source);
    QFETCH(bool, signedIn);
    QFETCH(QByteArray, reply);
    QFETCH(QString, badge);
    QFETCH(QUrl, avatar);
    QFETCH(bool, own);
    QFETCH(bool, pending);
    QFETCH(qint64, likes);
    m_site->setReply("GET", "/api/episode-comment-replies.php",
                     FakeReply::json(R"({"replies":[)" + reply + "]}"));
    auto thread = makeThread(1, source, signedIn ? std::optional<QString>("me") : std::nullopt);
    // Attached before the thread is opened, so it sees the rows arrive. It is declared after the
    // thread and so is destroyed before the model it watches.
    QAbstractItemModelTester tester(thread->rows());
    thread->toggleExpanded();
    QTRY_VERIFY(!thread->isLoading());
    QCOMPARE(thread->rows()->rowCount(), 1);
    const QModelIndex row = thread->rows()->index(0);
    const auto field = [&](ExternalCommentReplyListModel::Role role) { return row.data(role); };
    QCOMPARE(field(ExternalCommentReplyListModel::BadgeTextRole).toString(), badge);
    QCOMPARE(field(ExternalCommentReplyListModel::AvatarUrlRole).toUrl(), avatar);
    QCOMPARE(field(ExternalCommentReplyListModel::IsOwnRole).toBool(), own);
    QCOMPARE(field(ExternalCommentReplyListModel::IsPendingRole).toBool(), pending);
    // Read as a 64-bit integer. The largest row is 2^63 - 1 and would not survive a way through
    // int or double.
    QCOMPARE(field(ExternalCommentReplyListModel::LikeCountRole).toLongLong(), likes);
    QCOMPARE(field(ExternalCommentReplyListModel::LikeCountTextRole).toString(), QString::number(likes));
}

void TestExternalCommentReplyThread::editorMovesBetweenOwnRows()
{
    m_site->setReply("GET", "/api/episode-comment-replies.php",
                     FakeReply::json(R"({"replies":[{"kind":"site","body":"one","id":7,"uid":"me"},)"
                                     R"({"kind":"site","body":"two","id":8,"uid":"me"},)"
                                     R"({"kind":"site","body":"theirs","id":9,"uid":"you"}]})"));
    auto thread = makeThread();
    ExternalCommentReplyListModel *rows = thread->rows();
    QAbstractItemModelTester tester(rows);
    thread->toggleExpanded();
    QTRY_VERIFY(!thread->isLoading());
    // Reads the flags through the list model, as a view does, so the test covers what the rows
    // show and not only editingReplyId().
    const auto editing = [&] {
        QList<bool> flags;
        for (int r = 0; r < rows->rowCount(); ++r)
            flags << rows->index(r).data(ExternalCommentReplyListModel::IsEditingRole).toBool();
        return flags;
    };
    // Created after the load, so only changes caused by editing are counted.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);

    thread->beginEditing(7);
    thread->setEditText("draft");
    thread->beginEditing(8); // replaces the first edit and its text
    QCOMPARE(editing(), (QList<bool>{false, true, false}));
    QCOMPARE(thread->editText(), QString("two"));
    QCOMPARE(thread->editingReplyId(), std::optional<qint64>(8));
    // Two reports for both calls of beginEditing() and the draft text between them, so typing does
    // not make the rows refresh again and again.
    QCOMPARE(changed.size(), 2);

    thread->beginEditing(9); // not the member's: nothing moves
    QCOMPARE(thread->editingReplyId(), std::optional<qint64>(8));
    // Cancelling also drops the text, so the next edit cannot begin with words left over from this
    // one.
    thread->cancelEditing();
    QCOMPARE(editing(), (QList<bool>{false, false, false}));
    QCOMPARE(thread->editText(), QString());
}

void TestExternalCommentReplyThread::countText_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << "1 reply";
    QTest::newRow("several") << 3 << "3 replies";
    // Only 1 takes the singular; zero is written like the larger numbers.
    QTest::newRow("none") << 0 << "0 replies";
}

void TestExternalCommentReplyThread::countText()
{
    QFETCH(int, total);
    QFETCH(QString, text);
    // The thread is never opened, so the text comes from the announced total alone.
    QCOMPARE(makeThread(total)->countText(), text);
}

QTEST_MAIN(TestExternalCommentReplyThread)
#include "tst_externalcommentreplythread.moc"
