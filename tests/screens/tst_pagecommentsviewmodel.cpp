// The comments under a band or guest page against a loopback site, with the real session
// store: the arrangement of the flat list, the header's count, the composers' trim rule, posts
// and deletes that fail (an "ok": false answer included), and a page change with a late reply.
#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "FakeSite.h"
#include "PageCommentsViewModel.h"
#include "Quiet.h"
#include "SessionFixture.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QtTest>

// The data tables below carry whole site answers as a column, and QTest::addColumn and QFETCH
// reach a column's type through its metatype, which FakeReply gets here.
Q_DECLARE_METATYPE(FakeReply)

namespace {

// Listing, posting and deleting share this one path, so replies are set and requests counted by
// method and path together.
const QString kPath = QStringLiteral("/api/page-comments.php");

// A comment of the fixture: its id, its parent's id (0: none) and its author.
QJsonObject comment(qint64 id, qint64 parent = 0, const QString &uid = QStringLiteral("someone"))
{
    // Name and body are derived from the id, so comment(3, 1) reads "Comment 3". The date is the
    // same for each comment, which leaves the order of the list as the only order a test can
    // expect.
    QJsonObject c{{"id", id},
                  {"uid", uid},
                  {"display_name", "Member " + QString::number(id)},
                  {"body", "Comment " + QString::number(id)},
                  {"created_at", "2024-05-01 18:30:05"}};
    // A top-level comment has no "parent_id" key at all, neither 0 nor null.
    if (parent)
        c.insert("parent_id", parent);
    return c;
}

// The total is given apart from the comments so that the two can disagree, as in one loaded
// comment with a total of 7 or -3.
FakeReply listReply(const QJsonArray &comments, qint64 total)
{
    return FakeReply::json(
        QJsonDocument(QJsonObject{{"comments", comments}, {"total", total}}).toJson(QJsonDocument::Compact));
}

// "id" for a top-level row, ">id" for a reply, in the order shown.
QStringList shownRows(const PageCommentsViewModel &model)
{
    // Reads the row structs themselves rather than the model's roles, so a row's place and its
    // reply flag are checked without going through data().
    QStringList out;
    for (const PageCommentRow &row : model.rows()->rows())
        out << (row.isReply ? ">" : "") + QString::number(row.comment.id);
    return out;
}

// Looks the row up by comment id, so a test need not know where the arrangement put it. An id that
// is not shown gives an invalid QVariant, which is not the same as a role that is false.
QVariant roleOf(const PageCommentsViewModel &model, qint64 id, int role)
{
    const auto &rows = model.rows()->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).comment.id == id)
            return model.rows()->data(model.rows()->index(i), role);
    return {};
}

} // namespace

// Each test builds on a fixture made afresh by init(). makeModel() gives a view model that has a
// page but has not appeared yet, for tests that must prepare something first or watch the first
// load. loadedModel() goes on until that load has ended. signIn() comes before either when a test
// posts, deletes or looks at the member's own comments.
class TestPageCommentsViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void arrangement_data();
    void arrangement();
    void photoAddress_data();
    void photoAddress();
    void loadRequestAndCount_data();
    void loadRequestAndCount();
    void failedLoadKeepsTheList_data();
    void failedLoadKeepsTheList();
    void trimRule_data();
    void trimRule();
    void post_data();
    void post();
    void textTypedDuringAPostStays();
    void deleteComment_data();
    void deleteComment();
    void ownCommentsAndReplyButtons();
    void replyToggleKeepsTheText();
    void pageChangeDropsLateReplies();
    void lateSuccessOfAnotherPageDoesNotReload();
    void failedLoadOfANewPageDropsTheOldOnes();

private:
    std::unique_ptr<PageCommentsViewModel> makeModel(qint64 pageId = 102);
    // Loads the page and waits for the reply.
    std::unique_ptr<PageCommentsViewModel> loadedModel(const QJsonArray &comments, qint64 total);
    QString signIn();

    // Holds the site, the client and the session store. The view models get plain pointers into
    // it, so it has to outlive them.
    std::unique_ptr<SessionFixture> m_f;
};

// QtTest runs this before each test and before each row of a data table, so request counts start
// from zero. The default answers are an empty list and an accepted post or delete; a test replaces
// just the ones it is about.
void TestPageCommentsViewModel::init()
{
    m_f = std::make_unique<SessionFixture>();
    QVERIFY(m_f->started);
    m_f->site.setReply("GET", kPath, listReply({}, 0));
    m_f->site.setReply("POST", kPath, FakeReply::json(R"({"ok":true})"));
    m_f->site.setReply("DELETE", kPath, FakeReply::json(R"({"ok":true})"));
}

// The models are local to the test functions and are gone by now, so none is left holding a
// pointer to the client or the store.
void TestPageCommentsViewModel::cleanup()
{
    m_f.reset();
}

std::unique_ptr<PageCommentsViewModel> TestPageCommentsViewModel::makeModel(qint64 pageId)
{
    // The page is set before appear(), which starts the first load. Request counts rest on this:
    // arrangement() expects two GETs after one appear() and one loadComments().
    auto model =
        std::make_unique<PageCommentsViewModel>(m_f->client.get(), m_f->store.get(), QStringLiteral("band"));
    model->setPageId(pageId);
    return model;
}

std::unique_ptr<PageCommentsViewModel> TestPageCommentsViewModel::loadedModel(const QJsonArray &comments,
                                                                              qint64 total)
{
    // This answer stays in place for later reloads as well, unless a test queues another for the
    // next GET or sets a new one.
    m_f->site.setReply("GET", kPath, listReply(comments, total));
    auto model = makeModel();
    model->appear();
    // The wait works because isLoading() is already true when appear() returns. A timeout gives
    // null, since QVERIFY cannot be used in a function that returns a value; callers check the
    // pointer before they use it.
    if (!QTest::qWaitFor([&] { return !model->isLoading(); }, 5000))
        return nullptr;
    return model;
}

QString TestPageCommentsViewModel::signIn()
{
    // An error is only logged here. Whether the sign-in worked is decided by the store's state
    // below, and a caller sees a failure as an empty uid.
    const std::exception_ptr error = m_f->session.signIn(*m_f->store, QStringLiteral("google"));
    if (error)
        qWarning() << errorDescription(error);
    if (!QTest::qWaitFor([&] { return m_f->store->isSignedIn(); }, 5000))
        return {};
    return m_f->store->user()->uid;
}

// Top-level comments keep the order of the list, and each is followed by its direct replies, also
// in list order. In the first row 3 and 5 name parent 1 and 4 names parent 2, so 1, 2, 3, 4, 5 is
// shown as 1, >3, >5, 2, >4.
void TestPageCommentsViewModel::arrangement_data()
{
    QTest::addColumn<QJsonArray>("comments");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("replies under their parent, in list order")
        << QJsonArray{comment(1), comment(2), comment(3, 1), comment(4, 2), comment(5, 1)}
        << QStringList{"1", ">3", ">5", "2", ">4"};
    QTest::newRow("a reply listed before its parent")
        << QJsonArray{comment(3, 1), comment(1), comment(2)} << QStringList{"1", ">3", "2"};
    // Comment 3 answers 2, which is a reply itself. Replies hang under top-level rows only, so 3
    // has no place to go and is left out instead of being moved up to 1.
    QTest::newRow("a reply to a reply shows nowhere")
        << QJsonArray{comment(1), comment(2, 1), comment(3, 2)} << QStringList{"1", ">2"};
    QTest::newRow("a reply whose parent is missing shows nowhere")
        << QJsonArray{comment(1), comment(2, 99)} << QStringList{"1"};
    QTest::newRow("only orphans") << QJsonArray{comment(2, 99)} << QStringList{};
}

void TestPageCommentsViewModel::arrangement()
{
    QFETCH(QJsonArray, comments);
    QFETCH(QStringList, shown);
    m_f->site.setReply("GET", kPath, listReply(comments, comments.size()));
    auto model = makeModel();
    // Attached before the first load, so the tester sees the rows arrive and checks the model's
    // signals against its contents.
    QAbstractItemModelTester tester(model->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(shownRows(*model), shown);
    // The flat list stays as the site sent it.
    QCOMPARE(model->comments().size(), comments.size());
    // Rows are kept in place when the same list comes again.
    QSignalSpy reset(model->rows(), &QAbstractItemModel::modelReset);
    // Both spies start after the first load, whose own changes must not count.
    QSignalSpy removed(model->rows(), &QAbstractItemModel::rowsRemoved);
    model->loadComments();
    // Waiting for the second request first proves that a reload really took place. Without it,
    // rows left in place could simply mean that nothing was asked for.
    QTRY_COMPARE(m_f->site.requestCount("GET", kPath), 2);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(reset.size() + removed.size(), 0);
}

void TestPageCommentsViewModel::photoAddress_data()
{
    QTest::addColumn<QJsonValue>("photoUrl");
    QTest::addColumn<QUrl>("shown");
    // Undefined stands for a "photo_url" key that is missing, which is a different input from a
    // JSON null.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QUrl();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QUrl();
    QTest::newRow("empty") << QJsonValue("") << QUrl();
    QTest::newRow("not an address") << QJsonValue("http://exa mple.com/a b") << QUrl();
    QTest::newRow("a site path is not resolved") << QJsonValue("/uploads/a.jpg") << QUrl();
    // This parses as a valid address, so being valid is not enough: of the addresses in this
    // table, only the http and https ones come through. A site path fails for want of a scheme.
    QTest::newRow("a local file") << QJsonValue("file:///etc/hostname") << QUrl();
    QTest::newRow("https, as sent") << QJsonValue("https://img.example/a.jpg?s=28")
                                    << QUrl("https://img.example/a.jpg?s=28");
    QTest::newRow("http") << QJsonValue("http://img.example/a.jpg") << QUrl("http://img.example/a.jpg");
}

void TestPageCommentsViewModel::photoAddress()
{
    QFETCH(QJsonValue, photoUrl);
    QFETCH(QUrl, shown);
    QJsonObject c = comment(1);
    if (!photoUrl.isUndefined())
        c.insert("photo_url", photoUrl);
    auto model = loadedModel({c}, 1);
    QVERIFY(model);
    QCOMPARE(roleOf(*model, 1, PageCommentListModel::PhotoUrlRole).toUrl(), shown);
}

// The header shows a count only when the total is above zero. It shows the site's total, not the
// number of loaded comments: one comment with a total of 7 gives "7".
void TestPageCommentsViewModel::loadRequestAndCount_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("totalText");
    QTest::newRow("none") << qint64(0) << "";
    QTest::newRow("seven, more than loaded") << qint64(7) << "7";
    QTest::newRow("below zero") << qint64(-3) << "";
}

void TestPageCommentsViewModel::loadRequestAndCount()
{
    QFETCH(qint64, total);
    QFETCH(QString, totalText);
    // Signed in on purpose: with nobody signed in, a request without an Authorization header would
    // prove nothing.
    signIn();
    auto model = loadedModel({comment(1)}, total);
    QVERIFY(model);
    QCOMPARE(model->totalText(), totalText);
    const RecordedRequest r = m_f->site.requests("GET", kPath).constLast();
    const QMap<QString, QString> query{{"page_type", "band"}, {"page_id", "102"}, {"limit", "100"}};
    // Comparing the whole map also catches a parameter that should not be there.
    QCOMPARE(r.query, query);
    // The list is read without the member's token.
    QVERIFY(!r.hasHeader("Authorization"));
}

// Three different ways to fail: an error status, a good status whose id is text where a number
// belongs, and a connection that ends without an answer. All must leave the list in the same
// state.
void TestPageCommentsViewModel::failedLoadKeepsTheList_data()
{
    QTest::addColumn<FakeReply>("failure");
    QTest::newRow("server error") << FakeReply::json(R"({"error":"down"})", 500);
    QTest::newRow("does not decode") << FakeReply::json(R"({"comments":[{"id":"x"}],"total":1})");
    QTest::newRow("connection dropped") << FakeReply{}.dropped();
}

void TestPageCommentsViewModel::failedLoadKeepsTheList()
{
    QFETCH(FakeReply, failure);
    // A first load that fails: nothing to show, no count.
    m_f->site.queueReply("GET", kPath, failure);
    auto model = makeModel();
    model->appear();
    // Checked before the event loop has run, so the loading state has to be set by the call itself
    // and not by the reply.
    QVERIFY(model->isLoading());
    QVERIFY(!model->hasComments());
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(!model->hasComments());
    QCOMPARE(model->totalText(), "");

    // A reload that fails keeps what the last one brought.
    m_f->site.setReply("GET", kPath, listReply({comment(1), comment(2, 1)}, 2));
    model->loadComments();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(shownRows(*model), QStringList({"1", ">2"}));
    m_f->site.queueReply("GET", kPath, failure);
    model->loadComments();
    QVERIFY(model->isLoading());
    QVERIFY(model->hasComments()); // the list stays while a reload runs
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(shownRows(*model), QStringList({"1", ">2"}));
    QCOMPARE(model->totalText(), "2");
}

// Only spaces and tabs are cut from the ends. In " a\n " the outer spaces go and the cutting stops
// at the line break, which leaves "a\n". QString::trimmed() would not do here, as it also strips
// line breaks and no-break spaces.
void TestPageCommentsViewModel::trimRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("canSend");
    QTest::addColumn<QString>("sent");
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("spaces") << "   " << false << "";
    QTest::newRow("tabs and spaces") << "\t  \t" << false << "";
    QTest::newRow("a word with spaces around") << "  riff \t" << true << "riff";
    QTest::newRow("a lone line break is not blank") << "\n" << true << "\n";
    QTest::newRow("line breaks stay") << " a\n " << true << "a\n";
    QTest::newRow("a no-break space stays") << QString(QChar(0xA0)) << true << QString(QChar(0xA0));
}

void TestPageCommentsViewModel::trimRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, canSend);
    QFETCH(QString, sent);
    QVERIFY(!signIn().isEmpty());
    auto model = loadedModel({comment(1)}, 1);
    QVERIFY(model);
    model->composer()->setText(typed);
    QCOMPARE(model->composer()->canSend(), canSend);
    // Called even when canSend() is false: send() has to refuse blank text itself and not rely on
    // a disabled button.
    model->send();
    if (!canSend) {
        Quiet::watch();
        QCOMPARE(m_f->site.requestCount("POST", kPath), 0);
        // A refused send leaves the text as typed, blanks included.
        QCOMPARE(model->composer()->text(), typed);
        return;
    }
    QTRY_COMPARE(m_f->site.requestCount("POST", kPath), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(m_f->site.requests("POST", kPath).constFirst().body).object();
    QCOMPARE(body.value("body").toString(), sent);
}

// The refused answer comes with status 200, so success depends on the "ok" value in the body as
// well as on the status. Failures are tried from both composers because send() and sendReply() are
// separate ways in.
void TestPageCommentsViewModel::post_data()
{
    QTest::addColumn<bool>("asReply");
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<bool>("succeeds");
    const FakeReply ok = FakeReply::json(R"({"ok":true})");
    const FakeReply refused = FakeReply::json(R"({"ok":false,"error":"Too fast"})");
    const FakeReply error = FakeReply::json(R"({"error":"down"})", 500);
    QTest::newRow("comment") << false << ok << true;
    QTest::newRow("reply") << true << ok << true;
    QTest::newRow("comment refused with ok false") << false << refused << false;
    QTest::newRow("reply refused with ok false") << true << refused << false;
    QTest::newRow("reply, server error") << true << error << false;
}

void TestPageCommentsViewModel::post()
{
    QFETCH(bool, asReply);
    QFETCH(FakeReply, answer);
    QFETCH(bool, succeeds);
    QVERIFY(!signIn().isEmpty());
    auto model = loadedModel({comment(1), comment(2)}, 2);
    QVERIFY(model);
    m_f->site.setReply("POST", kPath, answer);
    // The reply composer is open under comment 2 whichever composer sends.
    model->toggleReply(2);
    model->composer()->setText("  Loud! ");
    // Loads are counted from here, so the first one does not blur whether the post caused a
    // reload.
    const int loads = m_f->site.requestCount("GET", kPath);
    // Both calls send the same composer's text. What makes it a reply is the id given to
    // sendReply(), not the open reply composer: send() posts a top-level comment although comment
    // 2 is the reply target.
    if (asReply)
        model->sendReply(2);
    else
        model->send();
    // The sending state is set before the call returns, and canSend() turns false with it, so a
    // second click cannot post the same text twice.
    QVERIFY(model->composer()->isSending());
    QVERIFY(!model->composer()->canSend());
    QTRY_VERIFY(!model->composer()->isSending());

    const RecordedRequest r = m_f->site.requests("POST", kPath).constFirst();
    QVERIFY(r.header("Authorization").startsWith("Bearer "));
    // The page id is a number in this body, while the list request has it as text in the query.
    // The whole object is compared, so a "parent_id" in a top-level post would fail the test.
    QJsonObject expected{{"page_type", "band"}, {"page_id", 102}, {"body", "Loud!"}};
    if (asReply)
        expected.insert("parent_id", 2);
    QCOMPARE(QJsonDocument::fromJson(r.body).object(), expected);

    // Success empties the composer and closes the reply composer, even after a top-level post.
    // After a failure both stay, with the text untrimmed, so the member can try again.
    QCOMPARE(model->composer()->text(), succeeds ? QString() : QStringLiteral("  Loud! "));
    QCOMPARE(model->replyingTo(), succeeds ? std::nullopt : std::optional<qint64>(2));
    // A post that went through reloads the list before it ends; a failed one loads nothing.
    QCOMPARE(m_f->site.requestCount("GET", kPath), loads + (succeeds ? 1 : 0));
    // False after success because the text is now empty, true after a failure because it is still
    // there and nothing is being sent.
    QCOMPARE(model->composer()->canSend(), !succeeds);
}

// A successful post clears the composer only if it still holds the text that was sent. Here
// "first" is on its way when the member goes on typing, and clearing would lose the addition.
void TestPageCommentsViewModel::textTypedDuringAPostStays()
{
    QVERIFY(!signIn().isEmpty());
    auto model = loadedModel({comment(1)}, 1);
    QVERIFY(model);
    m_f->site.setReply("POST", kPath, FakeReply::json(R"({"ok":true})").held());
    model->composer()->setText("first");
    model->send();
    // The edit has to wait until the site holds the request; made earlier, it could not count as
    // typed during the post.
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    model->composer()->setText("first, and more");
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->composer()->isSending());
    QCOMPARE(model->composer()->text(), "first, and more");
}

// Each row starts from 1, >2, 3. An accepted delete lowers the count by one and never below zero,
// even if replies vanish too: removing 1 hides two rows, yet 3 becomes 2. A total of -5 ends at 0.
// After a refusal the reload restores both rows and count; if that reload fails as well, the early
// removal stands, with 2 left of 3.
void TestPageCommentsViewModel::deleteComment_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<bool>("reloadFails");
    QTest::addColumn<QStringList>("shownAfter");
    QTest::addColumn<qint64>("totalAfter");
    const FakeReply ok = FakeReply::json(R"({"ok":true})");
    const FakeReply refused = FakeReply::json(R"({"ok":false})");
    const FakeReply error = FakeReply::json(R"({"error":"down"})", 500);
    const QStringList all{"1", ">2", "3"};
    QTest::newRow("a top-level comment takes its replies along")
        << qint64(1) << qint64(3) << ok << false << QStringList{"3"} << qint64(2);
    QTest::newRow("a reply") << qint64(2) << qint64(3) << ok << false << QStringList{"1", "3"} << qint64(2);
    QTest::newRow("the count stays at 0")
        << qint64(3) << qint64(0) << ok << false << QStringList{"1", ">2"} << qint64(0);
    QTest::newRow("a count below 0 becomes 0")
        << qint64(3) << qint64(-5) << ok << false << QStringList{"1", ">2"} << qint64(0);
    QTest::newRow("refused with ok false: the reload brings it back")
        << qint64(2) << qint64(3) << refused << false << all << qint64(3);
    QTest::newRow("server error: the reload brings it back")
        << qint64(1) << qint64(3) << error << false << all << qint64(3);
    QTest::newRow("the reload fails too: it stays hidden")
        << qint64(2) << qint64(3) << error << true << QStringList{"1", "3"} << qint64(2);
}

void TestPageCommentsViewModel::deleteComment()
{
    QFETCH(qint64, target);
    QFETCH(qint64, total);
    QFETCH(FakeReply, answer);
    QFETCH(bool, reloadFails);
    QFETCH(QStringList, shownAfter);
    QFETCH(qint64, totalAfter);
    const QString uid = signIn();
    QVERIFY(!uid.isEmpty());
    // All three comments carry the member's uid, since remove() sends nothing for someone else's
    // comment.
    auto model = loadedModel({comment(1, 0, uid), comment(2, 1, uid), comment(3, 0, uid)}, total);
    QVERIFY(model);
    m_f->site.setReply("DELETE", kPath, answer);
    // Queued only now, after the first load has taken its own answer, so it is the reload that
    // fails.
    if (reloadFails)
        m_f->site.queueReply("GET", kPath, FakeReply::json("{}", 500));
    const int loads = m_f->site.requestCount("GET", kPath);

    model->remove(double(target));
    // Gone at once, before the site answers.
    QVERIFY(!shownRows(*model).contains(QString::number(target)));
    QVERIFY(!shownRows(*model).contains(">" + QString::number(target)));
    QTRY_COMPARE(m_f->site.requestCount("DELETE", kPath), 1);
    const RecordedRequest r = m_f->site.requests("DELETE", kPath).constFirst();
    QCOMPARE(QJsonDocument::fromJson(r.body).object(), QJsonObject({{"id", target}}));
    QVERIFY(r.header("Authorization").startsWith("Bearer "));
    // A reload is expected for an error status or for a 200 whose body says "ok": false. After an
    // accepted delete no GET may follow: the early removal is already the final state.
    const bool reloads = answer.status != 200 || answer.body.contains("false");
    QTRY_COMPARE(m_f->site.requestCount("GET", kPath), loads + (reloads ? 1 : 0));
    // The request is counted when it reaches the site, which is before the model has its reply, so
    // the rows are read only once loading has ended.
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(shownRows(*model), shownAfter);
    QCOMPARE(model->total(), totalAfter);
}

void TestPageCommentsViewModel::ownCommentsAndReplyButtons()
{
    const QString uid = signIn();
    QVERIFY(!uid.isEmpty());
    // Comments 3 and 4 differ from the member's uid only in letter case and by a trailing space,
    // so a comparison that folds case or trims would wrongly offer "Delete".
    auto model = loadedModel(
        {comment(1, 0, uid), comment(2, 1, uid), comment(3, 0, uid.toUpper()), comment(4, 0, uid + " ")}, 4);
    QVERIFY(model);
    using R = PageCommentListModel;
    // "Delete" on the member's own comments, replies included, by the exact uid.
    QCOMPARE(roleOf(*model, 1, R::IsOwnRole), QVariant(true));
    QCOMPARE(roleOf(*model, 2, R::IsOwnRole), QVariant(true));
    QCOMPARE(roleOf(*model, 3, R::IsOwnRole), QVariant(false));
    QCOMPARE(roleOf(*model, 4, R::IsOwnRole), QVariant(false));
    // "Reply" on top-level comments only.
    QCOMPARE(roleOf(*model, 1, R::CanReplyRole), QVariant(true));
    QCOMPARE(roleOf(*model, 2, R::CanReplyRole), QVariant(false));
    // Someone else's comment cannot be deleted from here.
    model->remove(3);
    Quiet::watch();
    QCOMPARE(m_f->site.requestCount("DELETE", kPath), 0);

    // Signing out takes the actions away at once and closes the reply composer.
    model->toggleReply(1);
    QCOMPARE(roleOf(*model, 1, R::IsReplyTargetRole), QVariant(true));
    // Started after toggleReply(), so only the sign-out is recorded. The rows themselves stay, and
    // a view reads their roles again only when dataChanged tells it to.
    QSignalSpy redrawn(model->rows(), &QAbstractItemModel::dataChanged);
    m_f->store->signOut();
    QTRY_VERIFY(!model->isSignedIn());
    QVERIFY(!redrawn.isEmpty());
    QCOMPARE(model->replyingTo(), std::nullopt);
    QCOMPARE(roleOf(*model, 1, R::IsOwnRole), QVariant(false));
    QCOMPARE(roleOf(*model, 1, R::CanReplyRole), QVariant(false));
    QCOMPARE(roleOf(*model, 1, R::IsReplyTargetRole), QVariant(false));
}

// There is one reply target at a time and one text for all composers. Opening, moving and
// cancelling change the target and leave the text alone.
void TestPageCommentsViewModel::replyToggleKeepsTheText()
{
    QVERIFY(!signIn().isEmpty());
    auto model = loadedModel({comment(1), comment(2), comment(3, 1)}, 3);
    QVERIFY(model);
    model->composer()->setText("half a thought");
    model->toggleReply(1);
    QCOMPARE(model->replyingTo(), std::optional<qint64>(1));
    model->toggleReply(2); // moves there
    QCOMPARE(model->replyingTo(), std::optional<qint64>(2));
    QCOMPARE(roleOf(*model, 1, PageCommentListModel::IsReplyTargetRole), QVariant(false));
    QCOMPARE(roleOf(*model, 2, PageCommentListModel::IsReplyTargetRole), QVariant(true));
    model->toggleReply(2); // "Cancel"
    QCOMPARE(model->replyingTo(), std::nullopt);
    QCOMPARE(model->composer()->text(), "half a thought");
}

void TestPageCommentsViewModel::pageChangeDropsLateReplies()
{
    QVERIFY(!signIn().isEmpty());
    // Page 103 is slow; the others answer at once, each with a comment of its own.
    m_f->site.setHandler("GET", kPath, [](const RecordedRequest &r) {
        const qint64 page = r.query.value("page_id").toLongLong();
        // The id tells which page a row came from: page 102 gives comment 1020 and page 104 gives
        // 1040.
        FakeReply reply = listReply({comment(page * 10)}, 1);
        return page == 103 ? reply.held() : reply;
    });
    auto model = makeModel(102);
    model->appear();
    QTRY_COMPARE(shownRows(*model), QStringList{"1020"});
    model->toggleReply(1020);
    model->composer()->setText("kept");

    // 102's comments stay until 103 answers; the reply composer closes at once, the text stays.
    model->setPageId(103);
    QCOMPARE(model->replyingTo(), std::nullopt);
    QCOMPARE(model->composer()->text(), "kept");
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    QVERIFY(model->isLoading());
    QCOMPARE(shownRows(*model), QStringList{"1020"});

    // The page moves on to 104, which answers first; 103's late reply then lands on nothing.
    model->setPageId(104);
    QTRY_COMPARE(shownRows(*model), QStringList{"1040"});
    QVERIFY(!model->isLoading());
    // Page 104 has finished loading by now, so any signal from here on would come from 103's late
    // reply. That reply must leave the loading state alone as well as the rows.
    QSignalSpy loading(model.get(), &PageCommentsViewModel::loadingChanged);
    m_f->site.releaseHeld();
    Quiet::watch();
    QCOMPARE(shownRows(*model), QStringList{"1040"});
    QCOMPARE(loading.size(), 0);
}

void TestPageCommentsViewModel::lateSuccessOfAnotherPageDoesNotReload()
{
    QVERIFY(!signIn().isEmpty());
    auto model = loadedModel({comment(1)}, 1);
    QVERIFY(model);
    m_f->site.setReply("POST", kPath, FakeReply::json(R"({"ok":true})").held());
    model->composer()->setText("for page 102");
    model->send();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    // The page changes while the post is still held, so its success arrives when another page is
    // on show.
    model->setPageId(103);
    // Page 103's own load has to end before the count is taken; otherwise its GET could be
    // mistaken for a reload caused by the post.
    QTRY_VERIFY(!model->isLoading());
    const int loads = m_f->site.requestCount("GET", kPath);
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->composer()->isSending());
    Quiet::watch();
    // The text that was sent is gone; page 103 is not reloaded for page 102's comment.
    QCOMPARE(model->composer()->text(), "");
    QCOMPARE(m_f->site.requestCount("GET", kPath), loads);
}

// The counterpart of failedLoadKeepsTheList(): old comments survive a failed reload of the same
// page, but not a failed load of a different one.
void TestPageCommentsViewModel::failedLoadOfANewPageDropsTheOldOnes()
{
    auto model = loadedModel({comment(1)}, 5);
    QVERIFY(model);
    // Set rather than queued, so each GET from here on fails.
    m_f->site.setReply("GET", kPath, FakeReply::json("{}", 500));
    model->setPageId(103);
    QTRY_VERIFY(!model->isLoading());
    // Page 102's comments are not page 103's: none, and no count.
    QVERIFY(!model->hasComments());
    QCOMPARE(model->totalText(), "");
    QCOMPARE(m_f->site.requests("GET", kPath).constLast().query.value("page_id"), "103");
}

// The tests need an event loop for the network but no window, so a core application is enough. The
// .moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPageCommentsViewModel)
#include "tst_pagecommentsviewmodel.moc"
