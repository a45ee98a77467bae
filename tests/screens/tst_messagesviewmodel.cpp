/*
 * Tests the view model behind the Messages screen: its conversation list with the reload loop, the
 * row actions, the open thread and the member search for a new message. A fake site answers the
 * requests and a fake clock drives reloads and search pauses, so a test sets a reply, advances the
 * clock and waits for the result. The selected partner lives in the fixture's navigation state,
 * which the model both reads and writes, and the thread exists only while a partner is selected.
 * Whether a test signs in before or after open() matters, because the first load is decided when
 * the screen appears.
 */
#include "ConversationListModel.h"
#include "MessagesFixture.h"
#include "MessagesViewModel.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// Lets a FakeReply be stored as a test data column and read back with QFETCH in rowActions().
Q_DECLARE_METATYPE(FakeReply)

using namespace std::chrono_literals;

namespace {

const QString kList = QStringLiteral("/api/messages/conversations.php");
const QString kThread = QStringLiteral("/api/messages/thread.php");
const QString kSearch = QStringLiteral("/api/vazavar/mention-search.php");

// Gives one conversation as the site sends it, with quiet defaults: offline, a partner's message
// last, nothing unread. Keys in extra replace the default of the same name, so {"unread_count", 3}
// turns the 0 into 3, and other keys are added.
QJsonObject conversation(const QString &uid, QJsonObject extra = {})
{
    QJsonObject c{{"partner_uid", uid},
                  {"is_online", false},
                  {"last_message", "hi"},
                  {"last_message_at", "2026-06-01 10:00:00"},
                  {"last_message_is_mine", false},
                  {"unread_count", 0}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

QByteArray list(const QJsonArray &conversations)
{
    return QJsonDocument(QJsonObject{{"conversations", conversations}, {"has_more", false}})
        .toJson(QJsonDocument::Compact);
}

// Reduces the list to its partner ids in order, so one comparison covers the count, the order and
// the identity of the rows.
QStringList partners(const MessagesViewModel &model)
{
    QStringList out;
    for (const Conversation &c : model.conversations())
        out.append(c.partnerUID);
    return out;
}

// Derives each uid from the handle, so "theo" becomes "u-theo", the id that choosing the result
// must select. No display name is sent.
QByteArray users(const QStringList &handles)
{
    QJsonArray out;
    for (const QString &h : handles)
        out.append(QJsonObject{{"uid", "u-" + h}, {"handle", h}});
    return QJsonDocument(QJsonObject{{"users", out}}).toJson(QJsonDocument::Compact);
}

} // namespace

class TestMessagesViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void shownSignedOutLoadsNothing();
    void listReloadsEvery15s();
    void rowActions_data();
    void rowActions();
    void partnerBindingAndThread();
    void memberChangeClearsListAndThread();
    void rowTexts_data();
    void rowTexts();
    void searchWaitsForAPause_data();
    void searchWaitsForAPause();
    void lateSearchReplyIsDropped();
    void failedSearchClearsResults();
    void cancelKeepsQueryAndChoosingClears();

private:
    MessagesViewModel *open();
    std::unique_ptr<MessagesFixture> f;
    std::unique_ptr<MessagesViewModel> m_model;
};

// Leaves the member signed out, since some tests need the screen to appear first. The thread reply
// is the same for whichever partner is asked for, so tests tell partners apart by the request's
// query.
void TestMessagesViewModel::init()
{
    f = std::make_unique<MessagesFixture>();
    f->site.setReply("GET", kList, FakeReply::json(list({conversation("p1"), conversation("p2")})));
    f->site.setReply("GET", kThread,
                     FakeReply::json(MessagesFixture::thread({MessagesFixture::message(1, false)})));
}

void TestMessagesViewModel::cleanup()
{
    // The model holds raw pointers into the fixture, so it has to be destroyed first.
    m_model.reset();
    f.reset();
}

// Builds the model and shows the screen, which starts loading if a member is signed in. Replies
// that the first load should see must be set before this call. The returned pointer stays owned by
// m_model and is valid until cleanup() or until the test releases it.
MessagesViewModel *TestMessagesViewModel::open()
{
    m_model = std::make_unique<MessagesViewModel>(MessagesViewModel::Dependencies{
        f->client.get(), &f->clock, f->store.get(), &f->content, f->site.baseUrl()});
    // Watches the list model for the whole test and fails it when a change is signalled
    // inconsistently, for example rows removed without the matching begin and end calls. It is a
    // child of the view model and goes with it.
    new QAbstractItemModelTester(m_model->conversationList(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, m_model.get());
    m_model->appear();
    return m_model.get();
}

void TestMessagesViewModel::shownSignedOutLoadsNothing()
{
    MessagesViewModel *model = open();
    QVERIFY(!model->isSignedIn());
    // Signing in after the screen appeared updates isSignedIn() but does not start the reload
    // loop, so a minute of clock time brings no request.
    QVERIFY(f->signIn());
    QVERIFY(model->isSignedIn());
    f->clock.advance(60s);
    Quiet::watch();
    QCOMPARE(f->site.requestCount("GET", kList), 0);
    QVERIFY(model->conversations().isEmpty());
}

void TestMessagesViewModel::listReloadsEvery15s()
{
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    QVERIFY(model->isLoading());
    QTRY_COMPARE(partners(*model), (QStringList{"p1", "p2"}));
    QVERIFY(!model->isLoading());
    QVERIFY(f->site.requests("GET", kList).first().header("Authorization").startsWith("Bearer "));

    // A failed reload keeps the rows; the loop has no failure limit.
    f->site.setReply("GET", kList, FakeReply::json("{}", 500));
    // The load from open() was request 1, so the first failed reload is request 2 and the sixth is
    // request 7. Waiting for isLoading() to drop lets the loop start its next wait before the
    // clock moves again; an earlier advance could pass without a reload.
    for (int i = 0; i < 6; ++i) {
        f->clock.advance(MessagesViewModel::kRefreshInterval);
        QTRY_COMPARE(f->site.requestCount("GET", kList), 2 + i);
        QTRY_VERIFY(!model->isLoading());
    }
    QCOMPARE(partners(*model), (QStringList{"p1", "p2"}));
    // One row fewer and a new unread count show that a later success replaces the kept rows rather
    // than adding to them.
    f->site.setReply("GET", kList, FakeReply::json(list({conversation("p2", {{"unread_count", 3}})})));
    f->clock.advance(MessagesViewModel::kRefreshInterval);
    QTRY_COMPARE(partners(*model), QStringList{"p2"});
    QCOMPARE(model->conversations().first().unreadCount, 3);

    // The loop ends with the screen.
    const int before = f->site.requestCount("GET", kList);
    // Ownership is given up before retire(), because m_model would otherwise delete the object a
    // second time in cleanup(). The QPointer turns null once the object is gone, which the last
    // line waits for.
    const QPointer<MessagesViewModel> gone = m_model.release(); // it deletes itself
    gone->retire();
    f->clock.advance(60s);
    Quiet::watch();
    QCOMPARE(f->site.requestCount("GET", kList), before);
    QTRY_VERIFY(!gone);
}

// Crosses the three actions with three outcomes, nine rows in all. A refusal is a readable reply
// with ok set to false, while a failure is status 500; both must leave the row in place.
void TestMessagesViewModel::rowActions_data()
{
    QTest::addColumn<int>("action"); // 0 archive, 1 block, 2 delete
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("removed");
    const FakeReply ok = FakeReply::json(R"({"ok":true})");
    const FakeReply refused = FakeReply::json(R"({"ok":false,"error":"no"})");
    const FakeReply failed = FakeReply::json("{}", 500);
    for (int action : {0, 1, 2}) {
        const QByteArray name = QByteArray::number(action);
        QTest::newRow(name + " accepted") << action << ok << true;
        QTest::newRow(name + " refused") << action << refused << false;
        QTest::newRow(name + " failed") << action << failed << false;
    }
}

void TestMessagesViewModel::rowActions()
{
    QFETCH(int, action);
    QFETCH(FakeReply, reply);
    QFETCH(bool, removed);
    // The three endpoints differ in how they name the partner: archive posts partner_uid, block
    // posts uid, and delete sends partner_uid in the query of a DELETE request.
    const QByteArray method = action == 2 ? "DELETE" : "POST";
    const QString path = action == 0   ? QStringLiteral("/api/messages/archive.php")
                         : action == 1 ? QStringLiteral("/api/messages/block.php")
                                       : QStringLiteral("/api/messages/delete-conversation.php");
    f->site.setReply(method, path, reply);
    QVERIFY(f->signIn());
    // p2 is selected before the screen appears, so its thread opens with it. It is also row 1, the
    // row acted on below, so an accepted action has to clear the selection and close the thread as
    // well as remove the row.
    f->content.setSelectedThreadPartnerText(QStringLiteral("p2"));
    MessagesViewModel *model = open();
    QTRY_COMPARE(partners(*model), (QStringList{"p1", "p2"}));
    QVERIFY(model->thread());

    // Another row's action leaves the open thread open.
    const int row = 1;
    if (action == 0)
        model->archiveAt(row);
    else if (action == 1)
        model->blockAt(row);
    else
        model->deleteAt(row);
    QTRY_COMPARE(f->site.requestCount(method, path), 1);
    const RecordedRequest sent = f->site.requests(method, path).first();
    if (action == 2) {
        QCOMPARE(sent.query.value("partner_uid"), "p2");
    } else {
        const QJsonObject body = QJsonDocument::fromJson(sent.body).object();
        const QJsonObject expected =
            action == 0 ? QJsonObject{{"partner_uid", "p2"}} : QJsonObject{{"uid", "p2"}};
        QCOMPARE(body, expected);
    }
    const QStringList left = removed ? QStringList{"p1"} : QStringList{"p1", "p2"};
    // For a refused or failed action the list already has both rows, so this passes at once. The
    // second comparison, after the watch, is the one that would catch a row removed late.
    QTRY_COMPARE(partners(*model), left);
    Quiet::watch(); // for nothing more to change
    QCOMPARE(partners(*model), left);
    QCOMPARE(f->content.selectedThreadPartner(), removed ? std::nullopt : std::optional<QString>("p2"));
    QCOMPARE(model->thread() == nullptr, removed);
}

void TestMessagesViewModel::partnerBindingAndThread()
{
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    // Created before any partner is set, so it counts each change of the thread from here on.
    QSignalSpy threads(model, &MessagesViewModel::threadChanged);
    QVERIFY(!model->thread());

    // A partner not in the list opens with no row of its own.
    model->setSelectedPartner(QStringLiteral("stranger"));
    QCOMPARE(f->content.selectedThreadPartner(), QStringLiteral("stranger"));
    QVERIFY(model->thread());
    QCOMPARE(model->thread()->partnerUID(), QStringLiteral("stranger"));
    QTRY_COMPARE(f->threadRequests().size(), 1);
    QCOMPARE(f->threadRequests().first().query.value("partner"), "stranger");

    // The navigation state sets it too (the profile's "Message"): the same pane, a new start-up.
    ThreadViewModel *thread = model->thread();
    f->content.setSelectedThreadPartnerText(QStringLiteral("p1"));
    // Switching partners keeps the same thread object and only points it at the new partner, so a
    // view bound to it stays valid. The second request shows that it loads afresh.
    QCOMPARE(model->thread(), thread);
    QCOMPARE(model->selectedPartner(), QStringLiteral("p1"));
    QTRY_COMPARE(f->threadRequests().size(), 2);
    QCOMPARE(f->threadRequests().last().query.value("partner"), "p1");

    // The thread's back action clears the partner.
    thread->back();
    QCOMPARE(f->content.selectedThreadPartner(), std::nullopt);
    QVERIFY(!model->thread());
    // One signal for opening on "stranger" and one for closing through back(). The switch to p1
    // kept the object and so emitted none.
    QCOMPARE(threads.size(), 2);
}

void TestMessagesViewModel::memberChangeClearsListAndThread()
{
    QVERIFY(f->signIn());
    f->content.setSelectedThreadPartnerText(QStringLiteral("p1"));
    MessagesViewModel *model = open();
    QTRY_COMPARE(partners(*model).size(), 2);
    QVERIFY(model->thread());
    // Signing out must clear the selected partner too, not only the rows; otherwise the next
    // member would start with the previous member's conversation open.
    f->store->signOut();
    QTRY_VERIFY(!model->isSignedIn());
    QVERIFY(model->conversations().isEmpty());
    QVERIFY(!model->thread());
    QCOMPARE(f->content.selectedThreadPartner(), std::nullopt);
    // The reload loop runs on: its loads fail while nobody is signed in, then load the new member's list.
    const int before = f->site.requestCount("GET", kList);
    QVERIFY(f->signIn());
    f->clock.advance(MessagesViewModel::kRefreshInterval);
    QTRY_COMPARE(f->site.requestCount("GET", kList), before + 1);
    QTRY_COMPARE(partners(*model).size(), 2);
}

// Each row gives the fields added to the default conversation and the texts the list should show.
// The name falls back from partner_name to partner_handle to "User". The mark belongs to own
// messages only, and the badge is empty when nothing is unread.
void TestMessagesViewModel::rowTexts_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<bool>("hasAvatar");
    QTest::newRow("handle, own read") << QJsonObject{{"partner_handle", "theo"},
                                                     {"last_message_is_mine", true},
                                                     {"last_message_status", "read"},
                                                     {"partner_photo", "/a.jpg"}}
                                      << "theo"
                                      << "checkmark.circle.fill"
                                      << "" << true;
    // An empty partner_name counts as present, so the handle is not used in its place. Only a
    // missing name falls back.
    QTest::newRow("empty name stays empty, own delivered")
        << QJsonObject{{"partner_name", ""},
                       {"partner_handle", "theo"},
                       {"last_message_is_mine", true},
                       {"last_message_status", "delivered"}}
        << ""
        << "checkmark.circle"
        << "" << false;
    // The status is compared with its case, so "Read" is not "read" and gets the plain checkmark.
    // The badge shows 1000 in full, without a cap or a thousands separator.
    QTest::newRow("nothing: User, own other status, 1000 unread")
        << QJsonObject{{"last_message_is_mine", true},
                       {"last_message_status", "Read"},
                       {"unread_count", 1000}}
        << "User"
        << "checkmark"
        << "1000" << false;
    // The name comes through with its markup characters untouched, so whatever displays it must
    // treat it as plain text. A picture address with the scheme httpx yields no avatar.
    QTest::newRow("partner's read: no mark; unsafe picture")
        << QJsonObject{{"partner_name", "<b>Ines</b>"},
                       {"last_message_status", "read"},
                       {"unread_count", 1},
                       {"partner_photo", "httpx://evil.example/y.jpg"}}
        << "<b>Ines</b>"
        << ""
        << "1" << false;
}

void TestMessagesViewModel::rowTexts()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QString, name);
    QFETCH(QString, mark);
    QFETCH(QString, badge);
    QFETCH(bool, hasAvatar);
    // Set before open(), so the very first load brings the row under test.
    f->site.setReply("GET", kList, FakeReply::json(list({conversation("p1", extra)})));
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    QTRY_COMPARE(partners(*model).size(), 1);
    const QModelIndex row = model->conversationList()->index(0);
    QCOMPARE(row.data(ConversationListModel::NameRole).toString(), name);
    QCOMPARE(row.data(ConversationListModel::DeliveryMarkRole).toString(), mark);
    QCOMPARE(row.data(ConversationListModel::UnreadTextRole).toString(), badge);
    QCOMPARE(!row.data(ConversationListModel::AvatarRole).toUrl().isEmpty(), hasAvatar);
}

// Each entry of typed is the whole content of the field after a key, not a piece to append. The
// expected value is what the site reads after decoding the query.
void TestMessagesViewModel::searchWaitsForAPause_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("sent"); // empty: no request
    QTest::newRow("two keys, one request") << QStringList{"t", "th"} << "th";
    // Trimming covers the no-break space and the tab at the ends, while the line break in the next
    // row is part of the query and is sent.
    QTest::newRow("spaces and no-break spaces trimmed") << QStringList{" th\u00a0\t"} << "th";
    QTest::newRow("line break kept") << QStringList{"th\n"} << "th\n";
    QTest::newRow("encoded as typed") << QStringList{"C++ & co"} << "C++ & co";
    QTest::newRow("blanks only") << QStringList{"   "} << "";
}

void TestMessagesViewModel::searchWaitsForAPause()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, sent);
    f->site.setReply("GET", kSearch, FakeReply::json(users({"theo"})));
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    QTRY_VERIFY(!model->isLoading());
    model->setShowNewMessage(true);
    for (const QString &text : typed) {
        model->setNewMessageQuery(text);
        // With "t" and "th", 400 ms have passed after the loop but only 200 since the last key. A
        // pause counted from the first key would have ended at 300 and sent "t", which the check
        // for zero requests below would catch.
        f->clock.advance(200);
    }
    // 200 and 99 make 299 ms since the last change, so nothing may be sent yet; the next
    // millisecond completes the pause.
    f->clock.advance(99);
    Quiet::watch();
    QCOMPARE(f->site.requestCount("GET", kSearch), 0);
    f->clock.advance(1);
    if (!sent.isEmpty())
        QTRY_COMPARE(f->site.requestCount("GET", kSearch), 1);
    Quiet::watch(); // for no second search
    QCOMPARE(f->site.requestCount("GET", kSearch), sent.isEmpty() ? 0 : 1);
    // Blanks alone send nothing, and returning here keeps first() below from being called on an
    // empty list.
    if (sent.isEmpty()) {
        QVERIFY(model->newMessageResults().isEmpty());
        return;
    }
    QCOMPARE(f->site.requests("GET", kSearch).first().query.value("q"), sent);
    QTRY_COMPARE(model->newMessageResults().size(), 1);
    // The model adds the @ for display; the site's handle comes without it.
    QCOMPARE(model->newMessageResultRows().first().handleText, QStringLiteral("@theo"));
}

void TestMessagesViewModel::lateSearchReplyIsDropped()
{
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    model->setShowNewMessage(true);
    // The queued reply answers the first search only and is held; the second search gets the
    // standing reply. One result against six tells which answer the model has applied.
    f->site.queueReply("GET", kSearch, FakeReply::json(users({"old"})).held());
    f->site.setReply("GET", kSearch,
                     FakeReply::json(users({"theo", "theodora", "theon", "theia", "thea", "theron"})));
    model->setNewMessageQuery(QStringLiteral("th"));
    f->clock.advance(MessagesViewModel::kSearchDebounce);
    // Makes sure that the first search is really under way before the query changes. Otherwise the
    // change would only restart the pause and there would be no late reply to drop.
    QTRY_COMPARE(f->site.heldCount(), 1);
    model->setNewMessageQuery(QStringLiteral("the"));
    f->clock.advance(MessagesViewModel::kSearchDebounce);
    QTRY_COMPARE(model->newMessageResults().size(), 6); // no limit of five
    f->site.releaseHeld();
    Quiet::watch();
    // The older reply arrives last and must not replace the newer results: six would become one.
    QCOMPARE(model->newMessageResults().size(), 6);
}

void TestMessagesViewModel::failedSearchClearsResults()
{
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    model->setShowNewMessage(true);
    f->site.setReply("GET", kSearch, FakeReply::json(users({"theo"})));
    model->setNewMessageQuery(QStringLiteral("th"));
    f->clock.advance(MessagesViewModel::kSearchDebounce);
    QTRY_COMPARE(model->newMessageResults().size(), 1);
    // This reply is valid JSON but has no "users" key, which counts as a failed search. The
    // results of "th" must not stay under the query "tho", while the typed text is kept.
    f->site.setReply("GET", kSearch, FakeReply::json(R"({"members":[]})"));
    model->setNewMessageQuery(QStringLiteral("tho"));
    f->clock.advance(MessagesViewModel::kSearchDebounce);
    QTRY_COMPARE(model->newMessageResults().size(), 0);
    QCOMPARE(model->newMessageQuery(), QStringLiteral("tho"));
}

void TestMessagesViewModel::cancelKeepsQueryAndChoosingClears()
{
    QVERIFY(f->signIn());
    MessagesViewModel *model = open();
    model->setShowNewMessage(true);
    // Held, so that the sheet can be closed while the search is still running.
    f->site.setReply("GET", kSearch, FakeReply::json(users({"theo"})).held());
    model->setNewMessageQuery(QStringLiteral("th"));
    f->clock.advance(MessagesViewModel::kSearchDebounce);
    QTRY_COMPARE(f->site.heldCount(), 1);
    model->setShowNewMessage(false); // "Cancel": the pending search still lands
    f->site.releaseHeld();
    QTRY_COMPARE(model->newMessageResults().size(), 1);
    model->setShowNewMessage(true);
    QCOMPARE(model->newMessageQuery(), QStringLiteral("th"));
    // Row 0 is theo, so u-theo becomes the selected partner and its thread opens. Unlike closing
    // the sheet, choosing also empties the query and the results, so the sheet starts blank next
    // time.
    model->startConversation(0);
    QCOMPARE(f->content.selectedThreadPartner(), QStringLiteral("u-theo"));
    QVERIFY(!model->showNewMessage());
    QCOMPARE(model->newMessageQuery(), QString());
    QVERIFY(model->newMessageResults().isEmpty());
    QVERIFY(model->thread());
}

QTEST_MAIN(TestMessagesViewModel)
#include "tst_messagesviewmodel.moc"
