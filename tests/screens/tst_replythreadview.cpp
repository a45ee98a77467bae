/*
 * Shows the reply thread's QML in a real window and works it with mouse and keys, against a fake
 * site that records requests. One site and one client serve the whole run; show() builds a fresh
 * model, engine, root item and window for a given member id, and cleanup() takes them down again.
 * Tests open the thread, wait for its rows, then compare what is visible or focused with the
 * model's state and the requests sent. Rows are addressed by their position from the top, which
 * follows the order in kReplies.
 */
#include "APIClient.h"
#include "Clock.h"
#include "ExternalCommentReplyThreadModel.h"
#include "FakeSite.h"
#include "MenuWalk.h"
#include "Quiet.h"
#include "ViewWalk.h"

#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtTest>
#include <algorithm>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// The order is relied on: rows 0, 1 and 2 in the tables are the mirrored reply, the own one and
// another member's. Ownership comes from uid, "me" being the id passed to show(); the mirrored
// reply has neither id nor uid.
const QByteArray kReplies = R"({"replies":[{"kind":"youtube","body":"mirrored","yt_comment_id":"y1"},)"
                            R"({"kind":"site","body":"mine","id":7,"uid":"me"},)"
                            R"({"kind":"site","body":"theirs","id":8,"uid":"you"}]})";

} // namespace

// The thread drawn and clicked: opening it asks the site for the list, and the row menu
// offers editing and deletion only on the member's own reply.
class TestReplyThreadView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openingShowsTheRows();
    void menuOffersEditOnlyOnOwnReplies_data();
    void menuOffersEditOnlyOnOwnReplies();
    void keyboardWalkReachesOnlyOfferedEntries_data();
    void keyboardWalkReachesOnlyOfferedEntries();
    void keyboardReachesRowsAndTheirMenu();
    void avatarsStandIn();
    void cleanup();

private:
    bool show(std::optional<QString> uid);
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    QQuickItem *item(const char *name) const;
    bool shown(const char *name) const { return item(name) && item(name)->isVisible(); }
    QList<QQuickItem *> rows() const; // the shown ones, top to bottom

    // Members are destroyed in reverse order, so m_client, which is given a pointer to m_network,
    // has to stay below it. The site's request record carries over from one test to the next
    // unless a test clears it.
    FakeSite m_site;
    QNetworkAccessManager m_network;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<ExternalCommentReplyThreadModel> m_thread;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_root;
};

void TestReplyThreadView::initTestCase()
{
    QVERIFY(m_site.start());
    m_site.setReply("GET", "/api/episode-comment-replies.php", FakeReply::json(kReplies));
    // A member's token, so a deletion the view lets through reaches the site.
    m_client = std::make_unique<APIClient>(
        m_site.apiBaseUrl(), "key", &m_network,
        []() -> QCoro::Task<QString> { co_return QStringLiteral("token"); }, SystemClock::instance());
}

// Goes from user to used: the item before the window it is drawn in, both before the model they
// show, and the engine last. setParentItem() passes no ownership, so m_root is still the one to
// delete the item.
void TestReplyThreadView::cleanup()
{
    m_root.reset();
    m_window.reset();
    m_thread.reset();
    m_engine.reset();
}

// Returns false when the component or the window can't be built or the window isn't exposed in
// time, so wrap calls in QVERIFY. An empty uid means nobody is signed in.
bool TestReplyThreadView::show(std::optional<QString> uid)
{
    m_thread = std::make_unique<ExternalCommentReplyThreadModel>(m_client.get(), "youtube", "c1", 3, uid);
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Velmora/ExternalCommentReplyThread.qml")));
    m_root.reset(component.createWithInitialProperties({{"thread", QVariant::fromValue(m_thread.get())}}));
    if (!m_root) {
        qWarning() << component.errorString();
        return false;
    }
    // The app's kind of window, whose content keeps the keyboard focus while a popup is open.
    QQmlComponent windowComponent(m_engine.get());
    windowComponent.setData("import QtQuick.Controls\nApplicationWindow {}", QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(windowComponent.create()));
    if (!m_window)
        return false;
    m_window->resize(480, 400);
    auto *root = qobject_cast<QQuickItem *>(m_root.get());
    // ApplicationWindow has a contentItem property of its own, distinct from
    // QQuickWindow::contentItem(), hence the lookup by property name. No layout sizes the item
    // there, so its width is set by hand.
    root->setParentItem(m_window->property("contentItem").value<QQuickItem *>());
    root->setWidth(480);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void TestReplyThreadView::click(QQuickItem *target, Qt::MouseButton button)
{
    ViewWalk::pointAndClick(target, button);
}

QQuickItem *TestReplyThreadView::item(const char *name) const
{
    // The search starts at the window's root item because popups are drawn in an overlay outside
    // the thread's own item; a walk from m_root would miss the menu entries.
    return ViewWalk::find(m_window->contentItem(), QString::fromLatin1(name), ViewWalk::Hidden::Included);
}

QList<QQuickItem *> TestReplyThreadView::rows() const
{
    QList<QQuickItem *> found = ViewWalk::findAll(m_window->contentItem(), QStringLiteral("replyRow"));
    // Tree order need not match the screen, so the rows are sorted by their scene y; rows().at(0)
    // is then the topmost reply.
    std::sort(found.begin(), found.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    return found;
}

void TestReplyThreadView::openingShowsTheRows()
{
    QVERIFY(show(QString("me")));
    QVERIFY(rows().isEmpty());
    // cleanup() doesn't clear the site's record. This holds because QtTest runs the slots in
    // declaration order and this one is the first test; one placed before it that loads a thread
    // would break it.
    QVERIFY(m_site.requests().isEmpty());

    click(item("countButton"));
    QTRY_COMPARE(rows().size(), 3);
    const RecordedRequest list = m_site.requests().last();
    QCOMPARE(list.path, QString("/api/episode-comment-replies.php"));
    QCOMPARE(list.query, (QMap<QString, QString>{{"source", "youtube"}, {"comment_id", "c1"}}));
    QVERIFY(item("composer")->isVisible());
}

void TestReplyThreadView::menuOffersEditOnlyOnOwnReplies_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("offersEdit");
    QTest::newRow("mirrored reply") << true << 0 << false;
    QTest::newRow("own reply") << true << 1 << true;
    QTest::newRow("another member's reply") << true << 2 << false;
    // Repeats row 1 without a uid, so it is the missing sign-in, not the reply, that takes the
    // edit and delete entries away.
    QTest::newRow("own reply while signed out") << false << 1 << false;
}

void TestReplyThreadView::menuOffersEditOnlyOnOwnReplies()
{
    QFETCH(bool, signedIn);
    QFETCH(int, row);
    QFETCH(bool, offersEdit);
    QVERIFY(show(signedIn ? std::optional<QString>("me") : std::nullopt));
    m_thread->toggleExpanded();
    QTRY_COMPARE(rows().size(), 3);
    // Rows can still move until openness reaches 1, and a click aimed earlier could land on
    // another row.
    QTRY_COMPARE(item("expandedArea")->property("openness").toReal(), 1.0);

    click(rows().at(row), Qt::RightButton);
    auto *menu = m_root->findChild<QObject *>(QStringLiteral("rowMenu"));
    QTRY_VERIFY(menu->property("opened").toBool());
    QVERIFY(item("copyTextItem")->isVisible());
    QCOMPARE(shown("editReplyItem"), offersEdit);
    QCOMPARE(shown("deleteReplyItem"), offersEdit);

    if (offersEdit) {
        // Kept beside the test, to be looked at.
        m_window->grabWindow().save(QCoreApplication::applicationDirPath() + "/replythread-menu.png");
        click(item("editReplyItem"));
        QTRY_VERIFY(item("replyEditor") && item("replyEditor")->isVisible());
        QCOMPARE(m_thread->editText(), QString("mine"));
        QCOMPARE(rows().size(), 2); // the editor took the row's place
    }
}

void TestReplyThreadView::keyboardWalkReachesOnlyOfferedEntries_data()
{
    menuOffersEditOnlyOnOwnReplies_data();
}

// Down from "Copy Text" lands only on entries the menu shows, and Return on each sends a
// deletion only from the member's own reply.
void TestReplyThreadView::keyboardWalkReachesOnlyOfferedEntries()
{
    QFETCH(bool, signedIn);
    QFETCH(int, row);
    QFETCH(bool, offersEdit);
    QVERIFY(show(signedIn ? std::optional<QString>("me") : std::nullopt));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_thread->toggleExpanded();
    QTRY_COMPARE(rows().size(), 3);
    auto *menu = m_root->findChild<QObject *>(QStringLiteral("rowMenu"));
    // Looks the row up afresh for every opening, since the editor takes its place for a while and
    // the item that comes back may be a new one.
    const auto open = [&] {
        rows().at(row)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Menu);
        return QTest::qWaitFor([&] { return menu->property("opened").toBool(); });
    };

    const QStringList offered =
        offersEdit ? QStringList{"Copy Text", "Edit Reply", "Delete Reply"} : QStringList{"Copy Text"};
    QVERIFY(open());
    QCOMPARE(MenuWalk::reachable(m_window.get()).join(", "), offered.join(", "));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("opened").toBool());

    // "Delete Reply" last: it takes the row away.
    m_site.setReply("DELETE", "/api/external-comment-reply.php", FakeReply::json(R"({"ok":true})"));
    // From here the record holds what the loop causes, so the deletion count starts at 0. For the
    // own reply the loop copies, opens and cancels the editor, then deletes; the other cases run
    // once, for "Copy Text".
    m_site.clearRequests();
    for (int i = 0; i < offered.size(); ++i) {
        QVERIFY(open());
        MenuWalk::choose(m_window.get(), i);
        QTRY_VERIFY(!menu->property("opened").toBool());
        if (offered.at(i) == "Edit Reply") {
            QTRY_VERIFY(shown("replyEditor"));
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
            // The row must be back before open() asks for rows().at(row) again.
            QTRY_COMPARE(rows().size(), 3);
        }
    }
    // Expecting 0 succeeds at once and expecting 1 stops at the first request, so the count is
    // taken again after Quiet::watch() to catch a late or second deletion.
    QTRY_COMPARE(m_site.requestCount("DELETE", "/api/external-comment-reply.php"), offersEdit ? 1 : 0);
    Quiet::watch();
    QCOMPARE(m_site.requestCount("DELETE", "/api/external-comment-reply.php"), offersEdit ? 1 : 0);
}

// Tab reaches the count line, each reply and the composer; the menu key or Shift+F10 opens a
// reply's menu over it, and Escape leaves the editor.
void TestReplyThreadView::keyboardReachesRowsAndTheirMenu()
{
    QVERIFY(show(QString("me")));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    const auto focused = [&] { return m_window->activeFocusItem(); };
    const auto name = ViewWalk::nameOf;
    auto *menu = m_root->findChild<QObject *>(QStringLiteral("rowMenu"));

    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), QStringLiteral("countButton"));
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QTRY_COMPARE(rows().size(), 3);
    QTRY_COMPARE(item("expandedArea")->property("openness").toReal(), 1.0);

    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(focused(), rows().at(0));
    QCOMPARE(name(focused()), QStringLiteral("YouTube User: mirrored"));
    QTest::keyClick(m_window.get(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->property("opened").toBool());
    QVERIFY(!shown("editReplyItem"));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("opened").toBool());
    // Closing the menu must hand the focus back to its row, or the next Tab would not lead on to
    // row 1.
    QCOMPARE(focused(), rows().at(0));

    // The own reply: its menu offers editing, and the editor takes the focus.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(focused(), rows().at(1));
    ViewWalk::settledGrab(m_window.get())
        .save(QCoreApplication::applicationDirPath() + "/replythread-keyboard-row.png");
    QTest::keyClick(m_window.get(), Qt::Key_Menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    QCOMPARE(focused()->objectName(), QStringLiteral("copyTextItem"));
    ViewWalk::settledGrab(m_window.get())
        .save(QCoreApplication::applicationDirPath() + "/replythread-keyboard-menu.png");
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(focused()->objectName(), QStringLiteral("editReplyItem"));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(item("replyEditor") && item("replyEditor")->isVisible());
    QTRY_COMPARE(focused()->objectName(), QStringLiteral("editField"));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!m_thread->editingReplyId());

    // Past the rows, the composer and its send button, which is named.
    QQuickItem *field = item("composerField");
    // The focus is set directly instead of tabbing past the remaining rows. The typed H leaves
    // text in the composer when Tab moves on to the send button.
    field->forceActiveFocus();
    QTest::keyClick(m_window.get(), Qt::Key_H);
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), QStringLiteral("sendButton"));
    QCOMPARE(focused()->property("text").toString(), QStringLiteral("Send Reply"));
}

// A reply's picture: the person on the grey disc when it has no photo; the plain disc while
// its photo loads and once that has failed.
void TestReplyThreadView::avatarsStandIn()
{
    const QString missing = m_site.baseUrl().resolved(QUrl("/missing.png")).toString();
    m_site.setReply(
        "GET", "/api/episode-comment-replies.php",
        FakeReply::json(QByteArray(R"({"replies":[{"kind":"site","body":"no photo","id":1,"uid":"a"},)"
                                   R"({"kind":"site","body":"lost photo","id":2,"uid":"b","photo_url":")") +
                        missing.toUtf8() + R"("}]})"));
    // The site is shared with the other tests, and a failing QVERIFY returns from the middle of
    // the function, so a scope guard puts the usual list back.
    const auto restore = qScopeGuard(
        [&] { m_site.setReply("GET", "/api/episode-comment-replies.php", FakeReply::json(kReplies)); });
    QVERIFY(show(QString("me")));
    click(item("countButton"));
    QTRY_COMPARE(rows().size(), 2);
    // Shows that the lost photo was asked for once. Quiet::watch() then comes before the symbols
    // are read, so that the failed load can reach the view.
    QTRY_COMPARE(m_site.requestCount("GET", QStringLiteral("/missing.png")), 1);
    Quiet::watch();
    const QList<QQuickItem *> shown = rows();
    QList<bool> symbols;
    for (QQuickItem *row : shown) {
        // Hidden items are included because the symbol is expected in both rows and its visibility
        // is what differs: shown for the reply without a photo, hidden for the one whose photo
        // failed.
        QQuickItem *symbol =
            ViewWalk::find(row, QStringLiteral("avatarPlaceholderSymbol"), ViewWalk::Hidden::Included);
        QVERIFY(symbol);
        symbols << symbol->isVisible();
    }
    QCOMPARE(symbols, (QList<bool>{true, false}));
}

QTEST_MAIN(TestReplyThreadView)
#include "tst_replythreadview.moc"
