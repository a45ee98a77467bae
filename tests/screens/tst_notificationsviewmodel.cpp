/*
 * Checks the notification list screen's model: the wording and icons of entries, topic links,
 * paging, read marks and changes of member. The table tests call static functions and need no site
 * traffic. The others queue list replies on a scripted site, then call appear(), loadMore(),
 * openRow() or markAllRead() and compare the model's state with the recorded requests. Unlike a
 * signed-in fixture, init() leaves the session signed out, and loadedModel() signs in before
 * loading the first page. Read marks change the local list at once, and held replies show what
 * happens when actions overlap.
 */
#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "FakeSite.h"
#include "NotificationsViewModel.h"
#include "Quiet.h"
#include "SessionFixture.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kList = QStringLiteral("/api/notifications/list.php");
const QString kMarkRead = QStringLiteral("/api/notifications/mark-read.php");

// The target id is the entry id plus 1000, so a test can tell which of the two was used: opening
// entry 899 must select topic 1899.
QJsonObject entry(qint64 id, bool read = false, const QString &type = QStringLiteral("topic_reply"))
{
    return {{"id", id},
            {"type", type},
            {"actor_name", "Theo"},
            {"target_type", "vazavar_topic"},
            {"target_id", id + 1000},
            {"is_read", read},
            {"created_at", "2026-06-01T11:00:00Z"}};
}

// Entries `first` down to `first - count + 1`, newest first as the site sends them.
QByteArray page(qint64 first, int count, bool hasMore, int unread = -1)
{
    // `unread` counts the unread entries at the top of the page; the default of -1 makes all of
    // them unread.
    QJsonArray items;
    // For page(900, 3, false, 2) the ids are 900, 899 and 898. The first two have i below 2 and
    // stay unread, and 898 is read.
    for (int i = 0; i < count; ++i)
        items.append(entry(first - i, unread >= 0 && i >= unread));
    return QJsonDocument(QJsonObject{{"notifications", items}, {"has_more", hasMore}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// An absent actor or preview (nullopt) is kept apart from an empty one, because the sentences
// differ between the two.
AppNotification notification(const QString &type, std::optional<QString> actor,
                             std::optional<QString> preview)
{
    AppNotification n;
    n.type = type;
    n.actorName = std::move(actor);
    n.bodyPreview = std::move(preview);
    return n;
}

} // namespace

class TestNotificationsViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void typeTable_data();
    void typeTable();
    void timeText_data();
    void timeText();
    void resolveTopicId_data();
    void resolveTopicId();
    void signedOutRequestsNothing();
    void firstPageFailures_data();
    void firstPageFailures();
    void pagesLoadOnlyOnLoadMore();
    void failedNextPageChangesNothing();
    void openingMarksReadOnceAndNavigates();
    void openingAfterTheListChanged();
    void markAllReadStaysOnFailure();
    void loadMoreCancelsPendingMarkAll();
    void markAllCancelsPageLoad();
    void anotherMemberClearsTheList();
    void goneScreenStillSendsItsMarks();

private:
    std::unique_ptr<NotificationsViewModel> makeModel();
    void signIn(const QString &provider = QStringLiteral("google"));
    std::unique_ptr<NotificationsViewModel> loadedModel(const QByteArray &firstPage);

    // Models are given raw pointers to the client, clock and store in here, so a model has to be
    // gone before cleanup() resets the fixture.
    std::unique_ptr<SessionFixture> m_f;
};

void TestNotificationsViewModel::init()
{
    // The clock starts at a fixed moment, one hour after the created_at of every entry made by
    // entry().
    m_f = std::make_unique<SessionFixture>(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    QVERIFY(m_f->started);
    // Marking as read succeeds unless a test says otherwise. There is no such default for the
    // list, so each test that loads supplies its own pages.
    m_f->site.setReply("POST", kMarkRead, FakeReply::json(R"({"ok":true})"));
}

void TestNotificationsViewModel::cleanup()
{
    m_f.reset();
}

std::unique_ptr<NotificationsViewModel> TestNotificationsViewModel::makeModel()
{
    auto model = std::make_unique<NotificationsViewModel>(m_f->client.get(), &m_f->clock,
                                                          QUrl("https://velmora.example"), m_f->store.get());
    // The tester checks the list model's consistency whenever it signals a change, and its
    // findings count as test failures. Its parent is the view model, so it lives through every
    // insert and reset of the test and is deleted with the model.
    new QAbstractItemModelTester(model->notifications(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
    return model;
}

// The provider selects which member signs in; anotherMemberClearsTheList() passes a second one. A
// failed check here marks the test as failed but returns only from this helper, so the caller goes
// on running.
void TestNotificationsViewModel::signIn(const QString &provider)
{
    const std::exception_ptr error = m_f->session.signIn(*m_f->store, provider);
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(m_f->store->isSignedIn());
}

// The order matters: a signed-out appear() requests nothing, so signing in comes first, and the
// page must be queued before appear() asks for it. The queued reply covers one request, so a test
// that loads more must supply the next page itself.
std::unique_ptr<NotificationsViewModel> TestNotificationsViewModel::loadedModel(const QByteArray &firstPage)
{
    signIn();
    m_f->site.queueReply("GET", kList, FakeReply::json(firstPage));
    auto model = makeModel();
    model->appear();
    if (!QTest::qWaitFor([&] { return !model->isLoading(); }, 5000))
        qFatal("The first page did not load");
    return model;
}

// Each row gives an entry's type, actor and preview, and the icon, sentence and second line they
// must produce. For milestones and badges the preview becomes the sentence, and the second line
// stays empty so that the text is not shown twice. Unknown types use the bell and show the preview
// in both places.
void TestNotificationsViewModel::typeTable_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("actor"); // null: absent
    QTest::addColumn<QVariant>("preview");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("previewLine");

    const QVariant none;
    QTest::newRow("reply") << "topic_reply" << QVariant("Ana") << QVariant("Hi")
                           << "arrowshape.turn.up.left.fill"
                           << "Ana replied"
                           << "Hi";
    QTest::newRow("reply, no actor") << "comment_reply" << none << none << "arrowshape.turn.up.left.fill"
                                     << "Someone replied"
                                     << "";
    // "Someone" stands in only for an absent actor. An empty name is used as it is, which leaves
    // the sentence with a leading space.
    QTest::newRow("reply, empty actor")
        << "photo_comment_reply" << QVariant("") << none << "arrowshape.turn.up.left.fill"
        << " replied"
        << "";
    QTest::newRow("like") << "comment_like" << QVariant("Ana") << none << "flame.fill"
                          << "Ana liked your content"
                          << "";
    QTest::newRow("topic vote") << "topic_vote" << QVariant("Ana") << none << "arrow.up.circle.fill"
                                << "Ana voted on your topic"
                                << "";
    QTest::newRow("comment vote") << "comment_vote" << none << none << "arrow.up.circle.fill"
                                  << "Someone voted on your comment"
                                  << "";
    QTest::newRow("mention") << "mention" << QVariant("Ana") << QVariant("@you") << "at"
                             << "Ana mentioned you"
                             << "@you";
    QTest::newRow("follow") << "follow" << QVariant("Ana") << none << "person.badge.plus"
                            << "Ana followed you"
                            << "";
    QTest::newRow("milestone with preview")
        << "milestone" << QVariant("Ana") << QVariant("25 upvotes!") << "star.fill"
        << "25 upvotes!"
        << "";
    // An empty preview still counts as a preview, so the sentence is empty. The fallback text of
    // the next row needs an absent one.
    QTest::newRow("milestone, empty preview") << "milestone" << none << QVariant("") << "star.fill"
                                              << ""
                                              << "";
    QTest::newRow("milestone, no preview") << "milestone" << none << none << "star.fill"
                                           << "Milestone reached!"
                                           << "";
    QTest::newRow("badge") << "badge_earned" << none << QVariant("Top Contributor") << "trophy.fill"
                           << "Top Contributor"
                           << "";
    QTest::newRow("badge, no preview") << "badge_earned" << none << none << "trophy.fill"
                                       << "Badge earned!"
                                       << "";
    // The actor is ignored here: "Ana" is given but must not appear in the sentence.
    QTest::newRow("approved") << "content_approved" << QVariant("Ana") << QVariant("x")
                              << "checkmark.circle.fill"
                              << "Your content was approved"
                              << "x";
    QTest::newRow("hidden") << "content_hidden" << none << none << "eye.slash.fill"
                            << "Content moderated"
                            << "";
    QTest::newRow("unknown shows the preview twice")
        << "tour_news" << QVariant("Ana") << QVariant("Tour dates") << "bell.fill"
        << "Tour dates"
        << "Tour dates";
    QTest::newRow("unknown, no preview") << "tour_news" << none << none << "bell.fill"
                                         << "New notification"
                                         << "";
    // Types are compared exactly, so "Follow" is treated as unknown and does not get the follow
    // icon.
    QTest::newRow("case matters") << "Follow" << QVariant("Ana") << none << "bell.fill"
                                  << "New notification"
                                  << "";
}

void TestNotificationsViewModel::typeTable()
{
    QFETCH(QString, type);
    QFETCH(QVariant, actor);
    QFETCH(QVariant, preview);
    // QVariant("") is not null and so becomes an optional holding an empty string; only a
    // default-constructed QVariant becomes nullopt.
    const auto text = [](const QVariant &v) {
        return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
    };
    const AppNotification n = notification(type, text(actor), text(preview));
    QTEST(NotificationListModel::iconName(n.type), "icon");
    QTEST(NotificationListModel::sentence(n), "sentence");
    QTEST(NotificationListModel::previewLine(n), "previewLine");
}

// Ages are cut down to whole units, not rounded: 359 seconds give 5 minutes, 15 days give 2 weeks
// and 800 days give 2 years. A count of one takes the singular, and a time ahead of the clock
// reads "now".
void TestNotificationsViewModel::timeText_data()
{
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ahead") << -30 << "now";
    QTest::newRow("same moment") << 0 << "now";
    QTest::newRow("one second") << 1 << "1 second ago";
    QTest::newRow("minutes") << 5 * 60 + 59 << "5 minutes ago";
    QTest::newRow("an hour") << 3600 << "1 hour ago";
    QTest::newRow("days") << 3 * 86400 << "3 days ago";
    QTest::newRow("weeks") << 15 * 86400 << "2 weeks ago";
    QTest::newRow("years") << 800 * 86400 << "2 years ago";
}

void TestNotificationsViewModel::timeText()
{
    QFETCH(int, secondsAgo);
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    // Subtracting the age means that -30 yields a time 30 seconds after `now`.
    QTEST(NotificationListModel::timeText(now.addSecs(-secondsAgo), now), "expected");
}

// The target type decides where the topic id comes from. "vazavar_topic" uses only the target id.
// "vazavar_comment" uses the context id if it is a whole number and otherwise the url. Other
// types, or none, use the url, which must be "/vazavar/" followed by a number and nothing else.
void TestNotificationsViewModel::resolveTopicId_data()
{
    QTest::addColumn<QString>("targetType");
    QTest::addColumn<QVariant>("targetId");
    QTest::addColumn<QVariant>("contextId");
    QTest::addColumn<QVariant>("url");
    QTest::addColumn<QVariant>("expected"); // null: no topic

    const QVariant none;
    QTest::newRow("topic") << "vazavar_topic" << QVariant(42) << none << none << QVariant(42);
    // A topic entry without an id gives no topic even though its url would parse to 12.
    QTest::newRow("topic without id ignores url")
        << "vazavar_topic" << none << none << QVariant("/vazavar/12") << none;
    // For a comment the target id 7 is not the topic; the context id 15 is.
    QTest::newRow("comment context") << "vazavar_comment" << QVariant(7) << QVariant("15") << none
                                     << QVariant(15);
    // A leading sign is accepted, but the blank in " 15" further down is not.
    QTest::newRow("comment signed context")
        << "vazavar_comment" << none << QVariant("+15") << none << QVariant(15);
    QTest::newRow("comment letter context falls to url")
        << "vazavar_comment" << none << QVariant("15a") << QVariant("/vazavar/15") << QVariant(15);
    QTest::newRow("comment without context, url")
        << "vazavar_comment" << none << none << QVariant("/vazavar/16") << QVariant(16);
    QTest::newRow("comment blank context") << "vazavar_comment" << none << QVariant(" 15") << none << none;
    QTest::newRow("other type url") << "episode_comment" << none << none << QVariant("/vazavar/9")
                                    << QVariant(9);
    QTest::newRow("trailing slash") << "" << none << none << QVariant("/vazavar/12/") << none;
    QTest::newRow("fragment") << "" << none << none << QVariant("/vazavar/12#c5") << none;
    QTest::newRow("prefix alone") << "" << none << none << QVariant("/vazavar/") << none;
    QTest::newRow("letters") << "" << none << none << QVariant("/vazavar/x") << none;
    QTest::newRow("sign alone") << "" << none << none << QVariant("/vazavar/-") << none;
    QTest::newRow("other prefix") << "" << none << none << QVariant("/forum/12") << none;
    QTest::newRow("case matters") << "Vazavar_Topic" << QVariant(42) << none << QVariant("/Vazavar/12")
                                  << none;
    // The whole signed 64-bit range is valid. The next two url rows mark the upper edge: ...807 is
    // accepted, and ...808 gives no topic instead of wrapping round.
    QTest::newRow("most negative") << "" << none << none << QVariant("/vazavar/-9223372036854775808")
                                   << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("largest") << "" << none << none << QVariant("/vazavar/9223372036854775807")
                             << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("overflow") << "" << none << none << QVariant("/vazavar/9223372036854775808") << none;
    QTest::newRow("far overflow") << "vazavar_comment" << none << QVariant("99999999999999999999") << none
                                  << none;
    // U+0661 is a digit in Unicode, but only ASCII digits are accepted.
    QTest::newRow("arabic-indic digits")
        << "" << none << none << QVariant(QString("/vazavar/") + QChar(0x0661)) << none;
}

void TestNotificationsViewModel::resolveTopicId()
{
    QFETCH(QString, targetType);
    QFETCH(QVariant, targetId);
    QFETCH(QVariant, contextId);
    QFETCH(QVariant, url);
    QFETCH(QVariant, expected);
    AppNotification n;
    // The type is the same in every row, so the result can depend only on the target fields and
    // the url.
    n.type = QStringLiteral("topic_reply");
    // An empty string in the table means that the field is left unset, as a null QVariant does for
    // the other fields.
    if (!targetType.isEmpty())
        n.targetType = targetType;
    if (!targetId.isNull())
        n.targetId = targetId.toLongLong();
    if (!contextId.isNull())
        n.contextId = contextId.toString();
    if (!url.isNull())
        n.url = url.toString();
    const auto id = NotificationsViewModel::resolveTopicId(n);
    // Presence is compared first, so that a missing id is reported as such and the optional is
    // read only when it holds a value.
    QCOMPARE(id.has_value(), !expected.isNull());
    if (id)
        QCOMPARE(*id, expected.toLongLong());
}

void TestNotificationsViewModel::signedOutRequestsNothing()
{
    auto model = makeModel();
    QVERIFY(model->isLoading()); // the first frame of a signed-in screen shows the spinner
    model->appear();
    // No waiting is needed: a signed-out appear() settles the state before it returns.
    QCOMPARE(model->displayState(), NotificationsViewModel::SignedOut);
    QVERIFY(!model->isLoading());
    signIn();
    // Shown signed in from now on, but nothing loads until the screen is shown again.
    QCOMPARE(model->displayState(), NotificationsViewModel::Empty);
    // An empty list counts as all read.
    QVERIFY(model->allRead());
    Quiet::watch();
    QCOMPARE(m_f->site.requestCount("GET", kList), 0);
}

// An HTTP error and a 200 reply that cannot be decoded give different messages and log lines. One
// missing has_more, or a single entry without is_read, rejects the whole page.
void TestNotificationsViewModel::firstPageFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("server error") << 500 << QByteArray(R"({"error":"boom"})")
                                  << "Could not load notifications"
                                  << "^\\[Notifications\\] Load error: Server error \\(500\\)";
    QTest::newRow("no has_more") << 200 << QByteArray(R"({"notifications":[]})")
                                 << "Unexpected response from server"
                                 << "^\\[Notifications\\] Decode error: ";
    QTest::newRow("entry without is_read") << 200 << QByteArray(R"({"notifications":[{"id":1,"type":"x"}],
        "has_more":false})") << "Unexpected response from server"
                                           << "^\\[Notifications\\] Decode error: ";
}

void TestNotificationsViewModel::firstPageFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, logLine);
    signIn();
    m_f->site.queueReply("GET", kList, FakeReply::json(body, status));
    auto model = makeModel();
    // Must be registered before appear(), which starts the load that logs. QTest also fails the
    // test if the expected line never comes, so this checks the logging as well.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(logLine));
    model->appear();
    QCOMPARE(model->displayState(), NotificationsViewModel::Loading);
    QTRY_COMPARE(model->displayState(), NotificationsViewModel::Failed);
    QTEST(model->errorMessage().value_or(QString()), "message");

    // "Retry" clears the message and loads again; the log line is the first page's alone.
    m_f->site.setReply("GET", kList, FakeReply::json(page(900, 2, false)));
    model->retry();
    // The message has to go within retry() itself, before any reply, or the old error would stay
    // on screen during the new load.
    QVERIFY(!model->errorMessage());
    QCOMPARE(model->displayState(), NotificationsViewModel::Loading);
    QTRY_COMPARE(model->displayState(), NotificationsViewModel::List);
    QCOMPARE(m_f->site.requestCount("GET", kList), 2);
    const RecordedRequest first = m_f->site.requests("GET", kList).constFirst();
    // The first page is asked for with a limit alone; before_id belongs to later pages.
    QCOMPARE(first.query, (QMap<QString, QString>{{"limit", "30"}}));
    QVERIFY(first.header("Authorization").startsWith("Bearer "));
}

void TestNotificationsViewModel::pagesLoadOnlyOnLoadMore()
{
    // Ids 900 down to 871, of which 900 to 896 are unread.
    auto model = loadedModel(page(900, 30, true, 5));
    QCOMPARE(model->notifications()->rowCount(), 30);
    QCOMPARE(model->unreadCount(), 5);
    QVERIFY(model->hasMore());
    QCOMPARE(m_f->site.requestCount("GET", kList), 1);

    // Held so that the state between pressing the button and the reply can be checked.
    m_f->site.queueReply("GET", kList, FakeReply::json(page(870, 3, false)).held());
    model->loadMore();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    QVERIFY(model->isLoadingMore());
    QVERIFY(model->hasMore()); // the button stays, disabled
    const RecordedRequest next = m_f->site.requests("GET", kList).constLast();
    // before_id is the id of the oldest loaded entry, 871, and the next page starts just below it
    // at 870.
    QCOMPARE(next.query, (QMap<QString, QString>{{"before_id", "871"}, {"limit", "30"}}));
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->notifications()->rowCount(), 33);
    QVERIFY(!model->hasMore());
    // The new entries 870, 869 and 868 go after the old ones, which keeps the list newest first
    // and 868 last.
    QCOMPARE(model->notificationList().constLast().id, 868);
}

// Unlike a failed first page, a failed later page sets no error message. The 30 loaded entries and
// hasMore() stay as they were, so the same button can try again, and the second attempt brings the
// list to 31.
void TestNotificationsViewModel::failedNextPageChangesNothing()
{
    auto model = loadedModel(page(900, 30, true));
    m_f->site.queueReply("GET", kList, FakeReply::json("{}", 503));
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->notifications()->rowCount(), 30);
    QVERIFY(model->hasMore());
    QVERIFY(!model->errorMessage());
    m_f->site.queueReply("GET", kList, FakeReply::json(page(870, 1, false)));
    model->loadMore();
    QTRY_COMPARE(model->notifications()->rowCount(), 31);
}

void TestNotificationsViewModel::openingMarksReadOnceAndNavigates()
{
    // Entries 900 and 899 are unread and 898 is read, so row 1 is the unread entry 899.
    auto model = loadedModel(page(900, 3, false, 2));
    QSignalSpy opened(model.get(), &NotificationsViewModel::topicSelected);
    QCOMPARE(model->unreadCount(), 2);
    model->openRow(1);
    QCOMPARE(model->unreadCount(), 1); // at once
    QCOMPARE(
        model->notifications()->data(model->notifications()->index(1), NotificationListModel::IsReadRole),
        true);
    // The local count changed before this request was seen, so the mark does not wait for the
    // site's answer.
    QTRY_COMPARE(m_f->site.requestCount("POST", kMarkRead), 1);
    QCOMPARE(bodyOf(m_f->site.requests("POST", kMarkRead).constFirst()), (QJsonObject{{"id", 899}}));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.constFirst().constFirst().toLongLong(), 1899);

    model->openRow(1); // already read: navigates again, sends nothing
    QCOMPARE(opened.size(), 2);
    Quiet::watch();
    QCOMPARE(m_f->site.requestCount("POST", kMarkRead), 1);

    // A read entry without a topic neither sends nor navigates.
    AppNotification plain;
    plain.id = 5;
    plain.isRead = true;
    plain.type = QStringLiteral("follow");
    // The entry has no target, context or url, so there is no topic to select, and being read it
    // needs no mark.
    model->openNotification(plain, 0);
    QCOMPARE(opened.size(), 2);
}

// The row passed to openNotification() may be out of date, so the entry is found by its id and the
// row is not trusted alone.
void TestNotificationsViewModel::openingAfterTheListChanged()
{
    auto model = loadedModel(page(900, 3, false, 3));
    QSignalSpy opened(model.get(), &NotificationsViewModel::topicSelected);
    // Drawn at row 0 but now at row 2 (the list moved): that entry is marked, the drawn topic opens.
    AppNotification drawn = model->notificationList().at(2);
    // Entry 898 would lead to topic 1898. Changing only the drawn copy to 77 shows that navigation
    // uses the entry passed in, not the one in the list.
    drawn.targetId = 77;
    model->openNotification(drawn, 0);
    QCOMPARE(model->notificationList().at(0).isRead, false);
    QCOMPARE(model->notificationList().at(2).isRead, true);
    QCOMPARE(opened.constFirst().constFirst().toLongLong(), 77);
    // Gone from the list: nothing local changes, the site still hears of it.
    drawn.id = 12345;
    model->openNotification(drawn, 1);
    // Three were unread and one was marked above. The unknown id must not mark row 1 in its place,
    // so two remain.
    QCOMPARE(model->unreadCount(), 2);
    QTRY_COMPARE(m_f->site.requestCount("POST", kMarkRead), 2);
}

// Marking everything read is shown at once and kept when the site answers 500: the entries do not
// turn unread again and no reload follows.
void TestNotificationsViewModel::markAllReadStaysOnFailure()
{
    auto model = loadedModel(page(900, 4, false, 4));
    QVERIFY(!model->allRead());
    m_f->site.setReply("POST", kMarkRead, FakeReply::json(R"({"ok":false,"error":"nope"})", 500));
    model->markAllRead();
    QVERIFY(model->allRead());
    QCOMPARE(model->unreadCount(), 0);
    QTRY_COMPARE(m_f->site.requestCount("POST", kMarkRead), 1);
    // One request with "all" covers the four entries; they are not marked one by one.
    QCOMPARE(bodyOf(m_f->site.requests("POST", kMarkRead).constFirst()), (QJsonObject{{"all", true}}));
    Quiet::watch();
    QVERIFY(model->allRead());
    QCOMPARE(m_f->site.requestCount("GET", kList), 1); // no reload
}

void TestNotificationsViewModel::loadMoreCancelsPendingMarkAll()
{
    auto model = loadedModel(page(900, 30, true, 30));
    // This reply is never released in the test, so loadMore() has to work without waiting for the
    // mark to be answered.
    m_f->site.setReply("POST", kMarkRead, FakeReply::json(R"({"ok":true})").held());
    model->markAllRead();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.queueReply("GET", kList, FakeReply::json(page(870, 2, false)));
    model->loadMore();
    QTRY_COMPARE(model->notifications()->rowCount(), 32);
    // The loaded entries stay read; the new page shows what the site says.
    QCOMPARE(model->unreadCount(), 2);
}

void TestNotificationsViewModel::markAllCancelsPageLoad()
{
    auto model = loadedModel(page(900, 30, true, 1));
    m_f->site.queueReply("GET", kList, FakeReply::json(page(870, 5, false)).held());
    model->loadMore();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    model->markAllRead();
    // Cancelling takes effect inside markAllRead(), before the held page is released.
    QVERIFY(!model->isLoadingMore());
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.requestCount("POST", kMarkRead), 1);
    Quiet::watch();
    // The cancelled page's late reply is not applied; "Load More" can be pressed again.
    QCOMPARE(model->notifications()->rowCount(), 30);
    // hasMore() keeps the value from the first page. Had the late reply been applied, it would be
    // false and the list would have 35 rows.
    QVERIFY(model->hasMore());
}

// Signing out empties the list, so the next member cannot see the previous member's entries.
// Signing in again does not load by itself, which is why the state is Empty and the request count
// stays at 1.
void TestNotificationsViewModel::anotherMemberClearsTheList()
{
    auto model = loadedModel(page(900, 3, false, 3));
    m_f->store->signOut();
    QTRY_COMPARE(model->displayState(), NotificationsViewModel::SignedOut);
    QCOMPARE(model->notifications()->rowCount(), 0);
    signIn(QStringLiteral("facebook"));
    QCOMPARE(model->displayState(), NotificationsViewModel::Empty);
    QCOMPARE(m_f->site.requestCount("GET", kList), 1);
}

void TestNotificationsViewModel::goneScreenStillSendsItsMarks()
{
    // A screen that has loaded a further page: its own loads now have a token that retiring
    // cancels, which a mark must not share.
    auto model = loadedModel(page(900, 30, true, 2));
    m_f->site.queueReply("GET", kList, FakeReply::json(page(870, 3, false)));
    model->loadMore();
    QTRY_VERIFY(!model->isLoadingMore());
    QCOMPARE(model->notifications()->rowCount(), 33);
    // Held, so the mark cannot have been completed by the time the model is gone.
    m_f->site.setReply("POST", kMarkRead, FakeReply::json(R"({"ok":true})").held());
    model->openRow(0);
    // Retired in the same turn as the click, before the mark has reached the site.
    QCOMPARE(m_f->site.requestCount("POST", kMarkRead), 0);
    // retire() ends with the model deleting itself, so the unique_ptr must give up ownership first
    // or it would be deleted twice. The QPointer turns null on deletion, which is what the wait
    // below looks for.
    QPointer<NotificationsViewModel> gone = model.release();
    gone->retire();
    QTRY_VERIFY(!gone);
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.releaseHeld();
    Quiet::watch();
    // Exactly one mark: retiring the screen neither drops the request nor sends it again.
    QCOMPARE(m_f->site.requestCount("POST", kMarkRead), 1);
}

// Runs with an event loop but without a GUI, which is enough for models and network replies. The
// .moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNotificationsViewModel)
#include "tst_notificationsviewmodel.moc"
