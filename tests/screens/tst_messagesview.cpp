#include "MainWindowFixture.h"
#include "MessagesViewModel.h"
#include "Quiet.h"
#include "SampleSite.h"
#include "ViewWalk.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

using ViewWalk::nameOf;

} // namespace

// The Messages tab in the real window against the sample site, used with the keyboard alone:
// every stop is named; a conversation opens with its partner's presence and an earlier page; a
// member is found in the new-message sheet and written to; a partner's message gets a reaction
// and an own message is edited inline.
class TestMessagesView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void conversationOpensWithPresenceAndPaging();
    void startSendReactAndEdit();
    void conversationMenuIsBuiltWhenItOpens();
    void editChosenWithTheMouseTakesTheKeyboard();
    void rowActionsThenAnotherConversation_data();
    void rowActionsThenAnotherConversation();

private:
    QQuickWindow *window() const { return m_f->window(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void key(Qt::Key key) { QTest::keyClick(window(), key); }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    bool tabTo(const QString &name, bool prefix = false);
    bool signIn();
    bool openMessages();
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    QQuickItem *conversationRow(const QString &name) const;
    bool chooseFromRowMenu(const QString &name, const QString &item);
    MessagesViewModel *model() const;
    QJsonObject lastBody(const QString &path) const;
    int menusBuilt(const QString &name) const;

    QTemporaryDir m_config;
    std::unique_ptr<MainWindowFixture> m_f;
};

void TestMessagesView::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestMessagesView::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: (?!QML QQuickImage: ))")));
    m_f = std::make_unique<MainWindowFixture>();
}

void TestMessagesView::cleanup()
{
    m_f.reset();
}

bool TestMessagesView::tabTo(const QString &name, bool prefix)
{
    using ViewWalk::Stop;
    return !ViewWalk::tabTo(window(), name, prefix ? Stop::NameStartsWith : Stop::NamedExactly, 60).isEmpty();
}

bool TestMessagesView::signIn()
{
    if (!m_f->open())
        return false;
    m_f->auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    // Shown signed out, the screen would load nothing until it is shown again.
    return QTest::qWaitFor([&] { return m_f->app->authStore()->isSignedIn(); });
}

bool TestMessagesView::openMessages()
{
    if (!signIn())
        return false;
    m_f->app->content()->setSelectedTab(SidebarTab::messages);
    return QTest::qWaitFor([&] { return m_f->find("conversationRow"); });
}

void TestMessagesView::click(QQuickItem *item, Qt::MouseButton button)
{
    QVERIFY(item);
    QTest::mouseClick(window(), button, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

QQuickItem *TestMessagesView::conversationRow(const QString &name) const
{
    QQuickItem *list = m_f->find(QStringLiteral("conversationList"));
    QList<QQuickItem *> queue{list};
    while (list && !queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == u"conversationRow" && item->property("name").toString() == name)
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

// A right click on the row, then, once a frame has laid the menu out, a click on its item.
bool TestMessagesView::chooseFromRowMenu(const QString &name, const QString &text)
{
    QSignalSpy framed(window(), &QQuickWindow::frameSwapped);
    click(conversationRow(name), Qt::RightButton);
    if (!QTest::qWaitFor([&] { return m_f->find(QStringLiteral("conversationMenu")) && framed.count() > 0; }))
        return false;
    QList<QQuickItem *> queue{m_f->find(QStringLiteral("conversationMenu"))};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text) {
            click(item);
            return QTest::qWaitFor([&] { return !m_f->find(QStringLiteral("conversationMenu")); });
        }
        queue.append(item->childItems());
    }
    return false;
}

MessagesViewModel *TestMessagesView::model() const
{
    QQuickItem *view = m_f->find(QStringLiteral("messagesView"));
    return view ? view->property("model").value<MessagesViewModel *>() : nullptr;
}

QJsonObject TestMessagesView::lastBody(const QString &path) const
{
    const auto requests = m_f->site.requests("POST", path);
    return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
}

// The menus the rows hold, open or not: under the items of the window, not in the popup layer.
int TestMessagesView::menusBuilt(const QString &name) const
{
    int count = 0;
    QList<QQuickItem *> queue{window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        count += int(item->findChildren<QObject *>(name, Qt::FindDirectChildrenOnly).size());
        queue.append(item->childItems());
    }
    return count;
}

void TestMessagesView::conversationOpensWithPresenceAndPaging()
{
    QVERIFY(openMessages());
    // The list pane's stops in reading order, each named.
    QVERIFY(tabTo(QStringLiteral("New Message")));
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        names << nameOf(focused());
    }
    QCOMPARE(names.mid(0, 3), (QStringList{"Active", "Archived", "Blocked"}));
    QCOMPARE(names.at(3), QStringLiteral("Theo Marsh, online, 2 unread: See you at the show!"));

    key(Qt::Key_Return);
    QCOMPARE(m_f->app->content()->selectedThreadPartner(), QStringLiteral("sample-member-2"));
    QTRY_VERIFY(m_f->find("partnerName"));
    QTRY_COMPARE(m_f->find("partnerName")->property("text").toString(), QStringLiteral("Theo Marsh"));
    QCOMPARE(m_f->find("presenceLine")->property("text").toString(), QStringLiteral("Online"));
    QVERIFY(m_f->find("conversationRow")->property("isSelected").toBool());

    // The thread's stops: back, the messages (the newest in focus), the composer. Up past the
    // oldest message asks for the earlier page.
    QVERIFY(tabTo(QStringLiteral("Back")));
    ThreadViewModel *thread = model()->thread();
    QTRY_COMPARE(thread->messages().size(), 20);
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("See you at the show!, 2024-05-04 21:10:00, edited"));
    for (int i = 0; i < 19; ++i)
        key(Qt::Key_Up);
    QCOMPARE(nameOf(focused()), QStringLiteral("Earlier message 27, 2024-05-03 15:50:00"));
    QCOMPARE(m_f->site.requests("GET", "/api/messages/thread.php").last().query.contains("before_id"), false);
    key(Qt::Key_Up);
    QTRY_COMPARE(thread->messages().size(), 40);
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("See you at the show!, 2024-05-04 21:10:00, edited"));
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Message"));
    QCOMPARE(m_f->find("composerField"), focused());

    // Back closes the thread.
    QVERIFY(tabTo(QStringLiteral("Back")));
    key(Qt::Key_Space);
    QCOMPARE(m_f->app->content()->selectedThreadPartner(), std::nullopt);
    QTRY_VERIFY(m_f->find("selectConversationPlaceholder"));
}

void TestMessagesView::startSendReactAndEdit()
{
    QVERIFY(openMessages());
    // The sheet: its search takes the keys, waits for a pause, and a result opens its thread.
    QVERIFY(tabTo(QStringLiteral("New Message")));
    key(Qt::Key_Return);
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Search for a user"));
    type(QStringLiteral("bo"));
    m_f->clock.advance(MessagesViewModel::kSearchDebounce);
    QTRY_COMPARE(model()->newMessageResults().size(), 2);
    key(Qt::Key_Tab);
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Bobby Ray, @bobby"));
    key(Qt::Key_Down);
    QCOMPARE(nameOf(focused()), QStringLiteral("bo_doom, @bo_doom"));
    key(Qt::Key_Return);
    QCOMPARE(m_f->app->content()->selectedThreadPartner(), QStringLiteral("sample-member-8"));
    QTRY_VERIFY(!m_f->find("newMessageSheet"));
    QTRY_VERIFY(model()->thread() && !model()->thread()->isLoading());

    // Sending: Return in the composer. While the send runs the button takes no press, and stays
    // as gold as it was.
    QVERIFY(tabTo(QStringLiteral("Message")));
    type(QStringLiteral("Hail"));
    QQuickItem *send = m_f->find(QStringLiteral("sendButton"));
    QVERIFY(send && send->isEnabled());
    const QColor ready = send->property("color").value<QColor>();
    m_f->site.queueReply("POST", "/api/messages/send.php",
                         FakeReply::json(R"({"ok":true,"message":{"id":3301,"body":"Hail",)"
                                         R"("created_at":"2024-05-05 10:00:00"}})")
                             .held());
    key(Qt::Key_Return);
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    QVERIFY(!send->isEnabled());
    QCOMPARE(send->property("color").value<QColor>(), ready);
    QCOMPARE(send->opacity(), 1.0);
    m_f->site.releaseHeld();
    QTRY_COMPARE(model()->thread()->messages().size(), 1);
    QCOMPARE(lastBody("/api/messages/send.php"),
             QJsonObject({{"receiver", "sample-member-8"}, {"body", "Hail"}}));
    QCOMPARE(model()->thread()->composer()->text(), QString());

    // A reaction from the menu of the partner's newest message, then one reload.
    m_f->app->content()->setSelectedThreadPartnerText(QStringLiteral("sample-member-2"));
    ThreadViewModel *thread = model()->thread();
    QTRY_VERIFY(!thread->isLoading() && !thread->messages().isEmpty());
    QVERIFY(tabTo(QStringLiteral("See you at the show!"), true));
    const int reloads = m_f->site.requestCount("GET", "/api/messages/thread.php");
    key(Qt::Key_Menu);
    QTRY_VERIFY(m_f->find("messageMenu"));
    key(Qt::Key_Down); // past "Copy Text" and the separator; a partner's message offers no edit
    key(Qt::Key_Return);
    QTRY_COMPARE(m_f->site.requestCount("POST", "/api/messages/react.php"), 1);
    QCOMPARE(lastBody("/api/messages/react.php"), QJsonObject({{"message_id", 3006}, {"reaction", "fire"}}));
    QTRY_COMPARE(m_f->site.requestCount("GET", "/api/messages/thread.php"), reloads + 1);
    // The reload brings the reaction, as the site now holds it.
    QTRY_COMPARE(thread->messages().last().reactions.value_or(QList<MessageReaction>()).size(), 1);

    // An own message just sent is editable: the menu's second item opens the editor on it.
    QVERIFY(tabTo(QStringLiteral("Message")));
    type(QStringLiteral("Hail"));
    key(Qt::Key_Return);
    QTRY_COMPARE(thread->messages().last().body, QStringLiteral("Hail"));
    const qint64 sentId = thread->messages().last().id;
    // Into the list, then down to the newest row (the keyboard's row is not always moved to it).
    QVERIFY(tabTo(QStringLiteral("Back")));
    key(Qt::Key_Tab);
    for (int i = 0; i < 5 && !nameOf(focused()).startsWith(u"You: Hail"); ++i)
        key(Qt::Key_Down);
    QVERIFY2(nameOf(focused()).startsWith(u"You: Hail"), qPrintable(nameOf(focused())));
    key(Qt::Key_Menu);
    QTRY_VERIFY(m_f->find("editMessageItem"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTRY_VERIFY(thread->editingMessageId().has_value());
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Edit message"));
    type(QStringLiteral(" again"));
    QCOMPARE(thread->editText(), QStringLiteral("Hail again"));
    QVERIFY(tabTo(QStringLiteral("Save")));
    key(Qt::Key_Space);
    QTRY_COMPARE(m_f->site.requestCount("POST", "/api/messages/edit.php"), 1);
    QCOMPARE(lastBody("/api/messages/edit.php"),
             QJsonObject({{"message_id", sentId}, {"body", "Hail again"}}));
    QTRY_VERIFY(!thread->isSavingEdit());
    QVERIFY(!thread->editingMessageId());
}

// The conversation rows come without their menu; the menu key builds the focused row's.
void TestMessagesView::conversationMenuIsBuiltWhenItOpens()
{
    QVERIFY(openMessages());
    QCOMPARE(menusBuilt(QStringLiteral("conversationMenu")), 0);
    QVERIFY(tabTo(QStringLiteral("Theo Marsh"), true));
    key(Qt::Key_Menu);
    QTRY_VERIFY(m_f->find("conversationMenu"));
    QCOMPARE(menusBuilt(QStringLiteral("conversationMenu")), 1);
    QCOMPARE(nameOf(focused()), QStringLiteral("Archive"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find("conversationMenu"));
}

// "Edit Message" chosen with the mouse opens the editor with the keyboard in it: what is
// typed next goes into the message, not into the composer that had the focus.
void TestMessagesView::editChosenWithTheMouseTakesTheKeyboard()
{
    QVERIFY(openMessages());
    m_f->app->content()->setSelectedThreadPartnerText(QStringLiteral("sample-member-2"));
    QTRY_VERIFY(model()->thread() && !model()->thread()->isLoading());
    ThreadViewModel *thread = model()->thread();
    QVERIFY(tabTo(QStringLiteral("Message")));
    type(QStringLiteral("Hail"));
    key(Qt::Key_Return);
    QTRY_COMPARE(thread->messages().last().body, QStringLiteral("Hail"));
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Message"));

    // The newest bubble is the member's own; its menu opens on a right click.
    QQuickItem *own = nullptr;
    QTRY_VERIFY((own = [&]() -> QQuickItem * {
        QQuickItem *found = nullptr;
        QList<QQuickItem *> queue{m_f->find(QStringLiteral("messageList"))};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (item->objectName() == u"messageBubble" && item->isVisible() &&
                nameOf(item).startsWith(u"You: Hail") &&
                (!found || item->mapToScene({}).y() > found->mapToScene({}).y()))
                found = item;
            queue.append(item->childItems());
        }
        return found;
    }()));
    // The list has settled at its end.
    QTRY_VERIFY(!m_f->find(QStringLiteral("messageList"))->property("moving").toBool());
    QVERIFY(m_f->frame() && m_f->frame());
    const QPoint at = own->mapToScene(QPointF(own->width() - 30, own->height() / 2)).toPoint();
    QTest::mouseClick(window(), Qt::RightButton, {}, at);
    QTRY_VERIFY(m_f->find("editMessageItem"));
    QVERIFY(m_f->frame()); // which lays the menu out
    QQuickItem *edit = m_f->find("editMessageItem");
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint());
    QTRY_VERIFY(thread->editingMessageId().has_value());
    QTRY_VERIFY(m_f->find("editField") && m_f->find("editField")->hasActiveFocus());
    type(QStringLiteral(" again"));
    QCOMPARE(thread->editText(), QStringLiteral("Hail again"));
    QCOMPARE(thread->composer()->text(), QString());
}

void TestMessagesView::rowActionsThenAnotherConversation_data()
{
    QTest::addColumn<QString>("changed"); // the row whose menu is used
    QTest::newRow("the open conversation") << QStringLiteral("Ada Kowal");
    QTest::newRow("another conversation") << QStringLiteral("Theo Marsh");
}

// "Message" on a member's profile opens their conversation; on a row, an archive fails, a block
// is refused and an archive goes through while the row's menu is open again; a reload brings
// the row back; another conversation then opens in the thread pane.
void TestMessagesView::rowActionsThenAnotherConversation()
{
    QFETCH(QString, changed);
    const QString archive = QStringLiteral("/api/messages/archive.php");
    const QString block = QStringLiteral("/api/messages/block.php");
    QVERIFY(signIn());
    m_f->app->content()->selectUser(QStringLiteral("sample-member-3"));
    QTRY_VERIFY(m_f->find("messageButton"));
    click(m_f->find("messageButton"));
    QCOMPARE(m_f->app->content()->selectedThreadPartner(), QStringLiteral("sample-member-3"));
    QTRY_VERIFY(model() && model()->thread());
    const QPointer<ThreadViewModel> thread = model()->thread();
    QTRY_COMPARE(thread->partnerName(), QStringLiteral("Ada Kowal"));
    QTRY_VERIFY(conversationRow(changed));

    m_f->site.queueReply("POST", archive, FakeReply::json(R"({"ok":false,"error":"Server error"})", 500));
    QVERIFY(chooseFromRowMenu(changed, QStringLiteral("Archive")));
    QTRY_COMPARE(m_f->site.requestCount("POST", archive), 1);
    m_f->site.queueReply("POST", block, FakeReply::json(R"({"ok":false,"error":"Not allowed"})"));
    QVERIFY(chooseFromRowMenu(changed, QStringLiteral("Block User")));
    QTRY_COMPARE(m_f->site.requestCount("POST", block), 1);
    Quiet::watch();
    QVERIFY(conversationRow(changed));
    QCOMPARE(model()->thread(), thread.data());

    // The archive's reply arrives while the row's menu is open again: the menu goes with the row.
    m_f->site.queueReply("POST", archive, FakeReply::json(R"({"ok":true})").held());
    QVERIFY(chooseFromRowMenu(changed, QStringLiteral("Archive")));
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    click(conversationRow(changed), Qt::RightButton);
    QTRY_VERIFY(m_f->find("conversationMenu"));
    m_f->site.releaseHeld();
    QTRY_VERIFY(!conversationRow(changed));
    QTRY_VERIFY(!m_f->find("conversationMenu"));
    const bool wasOpen = changed == u"Ada Kowal";
    QCOMPARE(m_f->app->content()->selectedThreadPartner().has_value(), !wasOpen);
    QTRY_COMPARE(model()->thread() == nullptr, wasOpen);

    // The site still lists the conversation: the next reload brings its row back. The open
    // thread reloads too; once both replies are in, each loop waits again from now on.
    const int waits = m_f->clock.pendingCount();
    m_f->clock.advance(MessagesViewModel::kRefreshInterval);
    QTRY_VERIFY(conversationRow(changed));
    QTRY_COMPARE(m_f->clock.pendingCount(), waits);

    // An open thread has its reload and its heartbeat on the way when the other conversation
    // opens in its place: the heartbeat is called off, and the late reload applies nothing.
    if (!wasOpen) {
        m_f->site.queueReply(
            "GET", "/api/messages/thread.php",
            FakeReply::json(R"({"messages":[{"id":999,"sender_uid":"sample-member-3","body":"Late",)"
                            R"("is_mine":false,"is_read":false,"created_at":"2024-05-02 09:00:00"}],)"
                            R"("partner":{"uid":"sample-member-3","is_online":false},)"
                            R"("is_blocked_by_me":false,"am_i_blocked":false,"has_more":false})")
                .held());
        m_f->site.queueReply("POST", "/api/messages/heartbeat.php", FakeReply::json(R"({"ok":true})").held());
        m_f->clock.advance(ThreadViewModel::kHeartbeatInterval);
        QTRY_COMPARE(m_f->site.heldCount(), 2);
    }
    click(conversationRow(QStringLiteral("Jonas Berg")));
    QCOMPARE(m_f->app->content()->selectedThreadPartner(), QStringLiteral("sample-member-5"));
    QTRY_VERIFY(model()->thread());
    QCOMPARE(model()->thread() == thread.data(), !wasOpen);
    QTRY_COMPARE(model()->thread()->partnerName(), QStringLiteral("Jonas Berg"));
    QTRY_VERIFY(!model()->thread()->messages().isEmpty());
    QTRY_VERIFY(m_f->find("messageBubble"));
    const QList<Message> shown = model()->thread()->messages();
    m_f->site.releaseHeld();
    Quiet::watch();
    QCOMPARE(model()->thread()->messages(), shown);
    QCOMPARE(model()->thread()->partnerName(), QStringLiteral("Jonas Berg"));
}

QTEST_MAIN(TestMessagesView)
#include "tst_messagesview.moc"
