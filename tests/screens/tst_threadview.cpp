#include "MessagesFixture.h"
#include "PictureNetworkAccess.h"
#include "Quiet.h"
#include "ThreadViewModel.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

const QString kThread = QStringLiteral("/api/messages/thread.php");
constexpr int kLong = 2000;

FakeReply longThread(int count, qint64 newest)
{
    return FakeReply::json(MessagesFixture::longThread(count, newest));
}

} // namespace

// The message list of the real thread view with a conversation of 2,000 messages, driven by the
// wheel and the keys: the member's place holds against the list's keeping to its newest message,
// through reloads, while only the rows near the view are built.
class TestThreadView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void wheelUpHoldsThePlaceThroughReloads();
    void keysMoveAwayFromTheNewestAndBack();
    void newestMessageComesIntoView_data();
    void newestMessageComesIntoView();
    void menuIsBuiltWhenItOpensAndGoesWithItsRow();
    void partnerAvatarStandsIn_data();
    void partnerAvatarStandsIn();

private:
    // The thread of 2,000 messages, or the reply given.
    bool show(const QByteArray &thread = {});
    void wheel(int notches);
    bool settled();
    // The reload the thread makes every 15 s, answered with the thread up to `newest`.
    bool reload(qint64 newest);
    QQuickItem *list() const;
    QQuickItem *rowAt(qreal y) const; // y in the list's own coordinates
    int rowsBuilt() const;
    bool inView(QQuickItem *row) const;
    bool atEnd() const { return list()->property("atYEnd").toBool(); }

    std::unique_ptr<MessagesFixture> f;
    std::unique_ptr<ThreadViewModel> m_model;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_root;
    QElapsedTimer m_sinceStart;
    int m_rowsMade = 0;
};

void TestThreadView::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: )")));
    f = std::make_unique<MessagesFixture>();
    QVERIFY(f->signIn());
    m_sinceStart.start();
    m_rowsMade = 0;
}

void TestThreadView::cleanup()
{
    m_root.reset();
    m_window.reset();
    m_model.reset();
    m_engine.reset();
    f.reset();
}

bool TestThreadView::show(const QByteArray &thread)
{
    f->site.setReply("GET", kThread, thread.isEmpty() ? longThread(kLong, 10000) : FakeReply::json(thread));
    m_model = std::make_unique<ThreadViewModel>(
        ThreadViewModel::Dependencies{f->client.get(), &f->clock, f->store.get(), f->site.baseUrl()},
        QStringLiteral("p1"));
    m_engine = std::make_unique<QQmlEngine>();
    PictureNetworkAccessFactory::install(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The app's kind of window, whose content keeps the keyboard focus while a popup is open.
    QQmlComponent windowComponent(m_engine.get());
    windowComponent.setData("import QtQuick.Controls\nApplicationWindow {}", QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(windowComponent.create()));
    if (!m_window)
        return false;
    m_window->resize(640, 560);
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Velmora/ThreadView.qml")));
    m_root.reset(component.createWithInitialProperties({{"model", QVariant::fromValue(m_model.get())}}));
    if (!m_root) {
        qWarning() << component.errorString();
        return false;
    }
    auto *root = qobject_cast<QQuickItem *>(m_root.get());
    root->setParentItem(m_window->contentItem());
    root->setSize(m_window->size());
    // Every row the list builds. Rows built over and over never hand control back to the test,
    // so it stops at a number no scrolling here comes near.
    auto *content = list()->property("contentItem").value<QQuickItem *>();
    connect(content, &QQuickItem::childrenChanged, this, [this, content, children = 0]() mutable {
        const int now = int(content->childItems().size());
        if (now > children && ++m_rowsMade > 1000)
            qFatal("the thread's list built %d rows", m_rowsMade);
        children = now;
    });
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    m_model->appear();
    const qsizetype expected = thread.isEmpty() ? kLong : 1;
    return QTest::qWaitFor([&] { return m_model->messages().size() == expected; }) && settled();
}

// Mouse-wheel notches over the list, upwards for positive counts, as the window system delivers
// them: a few hundredths of a second apart.
void TestThreadView::wheel(int notches)
{
    QQuickItem *view = list();
    const QPointF at = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(ulong(m_sinceStart.elapsed()));
        QGuiApplication::sendEvent(m_window.get(), &event);
        QTest::qWait(16);
    }
}

// The list has stopped moving and its rows have their places: a frame has laid out the rows
// its place shows, and a second one what that layout moved (however long a busy machine takes
// to draw them).
bool TestThreadView::settled()
{
    const auto frame = [this] {
        QSignalSpy drawn(m_window.get(), &QQuickWindow::frameSwapped);
        m_window->update();
        return drawn.wait(10000);
    };
    for (int round = 0; round < 3; ++round) {
        if (!QTest::qWaitFor([&] { return !list()->property("moving").toBool(); }, 10000))
            return false;
        if (!frame() || !frame())
            return false;
        if (!list()->property("moving").toBool())
            return true;
    }
    return false;
}

bool TestThreadView::reload(qint64 newest)
{
    const int requests = f->site.requestCount("GET", kThread);
    f->site.setReply("GET", kThread, longThread(kLong, newest));
    f->clock.advance(ThreadViewModel::kRefreshInterval);
    return QTest::qWaitFor([&] { return f->site.requestCount("GET", kThread) == requests + 1; }) &&
           QTest::qWaitFor([&] { return m_model->messages().last().id == newest; }) && settled();
}

QQuickItem *TestThreadView::list() const
{
    return m_root->findChild<QQuickItem *>(QStringLiteral("messageList"));
}

QQuickItem *TestThreadView::rowAt(qreal y) const
{
    QQuickItem *view = list();
    int index = -1;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, view->width() / 2),
                              Q_ARG(qreal, view->property("contentY").toReal() + y));
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

int TestThreadView::rowsBuilt() const
{
    const QList<QQuickItem *> children = list()->property("contentItem").value<QQuickItem *>()->childItems();
    return int(std::count_if(children.begin(), children.end(),
                             [](QQuickItem *row) { return row->property("messageId").isValid(); }));
}

bool TestThreadView::inView(QQuickItem *row) const
{
    const QRectF view = list()->mapRectToScene(QRectF(0, 0, list()->width(), list()->height()));
    const QRectF shown = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    return view.intersects(shown);
}

void TestThreadView::wheelUpHoldsThePlaceThroughReloads()
{
    QVERIFY(show());
    QVERIFY(atEnd());
    const qreal end = list()->property("contentY").toReal();

    wheel(150);
    QVERIFY(settled());
    QVERIFY(!atEnd());
    QCOMPARE_LT(list()->property("contentY").toReal(), end - 2000);
    QCOMPARE_LT(rowsBuilt(), 40);
    QCOMPARE_LT(m_rowsMade, 400);
    QQuickItem *row = rowAt(list()->height() / 2);
    QVERIFY(row);
    const qint64 id = qint64(row->property("messageId").toDouble());
    const qreal y = row->mapToScene({}).y();

    // The reload runs on time after the scrolling, and its new message moves nobody.
    QVERIFY(reload(10001));
    QVERIFY(!atEnd());
    row = rowAt(list()->height() / 2);
    QVERIFY(row);
    QCOMPARE(qint64(row->property("messageId").toDouble()), id);
    QCOMPARE(row->mapToScene({}).y(), y);

    // Back down to the end: the list keeps to its newest message again.
    for (int i = 0; i < 5 && !atEnd(); ++i) {
        wheel(-100);
        QVERIFY(settled());
    }
    QVERIFY(atEnd());
    QVERIFY(reload(10002));
    QVERIFY(atEnd());
}

// Up moves the keyboard's row away from the newest message, and the list follows it there and
// stays, through a reload; Down back to the newest row keeps the list at its end again.
void TestThreadView::keysMoveAwayFromTheNewestAndBack()
{
    QVERIFY(show());
    list()->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list()->hasActiveFocus());
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Up);
    QCOMPARE(list()->property("currentIndex").toInt(), kLong - 11);
    const auto current = [&] { return list()->property("currentItem").value<QQuickItem *>(); };
    QTRY_VERIFY(current() && inView(current()));
    QVERIFY(settled());
    QVERIFY(inView(current()));
    QVERIFY(!atEnd());

    QVERIFY(reload(10001));
    QCOMPARE(list()->property("currentIndex").toInt(), kLong - 11);
    QVERIFY(inView(current()));

    for (int i = 0; i < 11; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(list()->property("currentIndex").toInt(), kLong);
    QTRY_VERIFY(atEnd());
    QVERIFY(reload(10002));
    QVERIFY(atEnd());
}

void TestThreadView::newestMessageComesIntoView_data()
{
    QTest::addColumn<bool>("sent");
    QTest::newRow("a reload's, the member at the end") << false;
    QTest::newRow("the member's own, sent while scrolled up") << true;
}

void TestThreadView::newestMessageComesIntoView()
{
    QFETCH(bool, sent);
    QVERIFY(show());
    QVERIFY(atEnd());
    if (sent) {
        wheel(50);
        QVERIFY(settled());
        QVERIFY(!atEnd());
        f->site.setReply("POST", "/api/messages/send.php",
                         FakeReply::json(R"({"ok":true,"message":{"id":10001,"body":"Hail",)"
                                         R"("created_at":"2026-06-01 12:00:00"}})"));
        m_model->composer()->setText(QStringLiteral("Hail"));
        m_model->submit();
        QTRY_COMPARE(m_model->messages().last().id, 10001);
        QVERIFY(settled());
    } else {
        QVERIFY(reload(10001));
    }
    QTRY_VERIFY(atEnd());
    QQuickItem *newest = rowAt(list()->height() - 30);
    QVERIFY(newest);
    QCOMPARE(newest->property("messageId").toDouble(), 10001.0);
    QCOMPARE(list()->property("currentIndex").toInt(), kLong);
}

// Rows come without a menu; the menu key builds the row's menu, opening it again uses the same
// one, and a row that goes takes its open menu along.
void TestThreadView::menuIsBuiltWhenItOpensAndGoesWithItsRow()
{
    QVERIFY(show());
    const auto menus = [&] {
        QList<QObject *> found;
        for (QQuickItem *row : list()->property("contentItem").value<QQuickItem *>()->childItems())
            found += row->findChildren<QObject *>(QStringLiteral("messageMenu"));
        return found;
    };
    QVERIFY(menus().isEmpty());
    list()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Menu);
    QCOMPARE(menus().size(), 1);
    const QPointer<QObject> menu = menus().first();
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
    list()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Menu);
    QCOMPARE(menus(), QList<QObject *>{menu.data()});
    QTRY_VERIFY(menu->property("opened").toBool());

    // The reload no longer lists the message (the site dropped it): its row goes while its menu is
    // open, and the menu with it.
    QVERIFY(reload(9999));
    QTRY_VERIFY(!menu);
    QVERIFY(menus().isEmpty());
}

void TestThreadView::partnerAvatarStandsIn_data()
{
    QTest::addColumn<QString>("photo"); // the partner's photo path on the site; empty for none
    QTest::addColumn<bool>("symbolShown");
    QTest::newRow("no photo: the disc with the person") << "" << true;
    QTest::newRow("a photo that fails: the plain disc") << "/uploads/missing.txt" << false;
}

// The header's picture of the partner: the person symbol only when there is no photo at all;
// while a photo loads and once it has failed, the plain grey disc.
void TestThreadView::partnerAvatarStandsIn()
{
    QFETCH(QString, photo);
    QFETCH(bool, symbolShown);
    QJsonObject partner{{"uid", "p1"}, {"display_name", "Theo"}, {"is_online", true}};
    if (!photo.isEmpty())
        partner.insert("photo_url", photo);
    QVERIFY(show(MessagesFixture::thread({MessagesFixture::message(1, false)}, false, false, partner)));
    QTRY_VERIFY(m_model->hasPartner());
    QQuickItem *avatar = nullptr;
    for (QQuickItem *item : m_root->findChildren<QQuickItem *>())
        if (item->inherits("QQuickCanvasItem") && item->isVisible())
            avatar = item;
    QVERIFY(avatar);
    if (!photo.isEmpty())
        QTRY_COMPARE(f->site.requestCount("GET", photo), 1);
    Quiet::watch();
    auto *symbol = avatar->findChild<QQuickItem *>(QStringLiteral("avatarPlaceholderSymbol"));
    QVERIFY(symbol);
    QCOMPARE(symbol->isVisible(), symbolShown);
}

QTEST_MAIN(TestThreadView)
#include "tst_threadview.moc"
