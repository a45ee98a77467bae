// Members' pictures in the rows that show them: the grey disc and its symbol while there is no
// address, the plain disc while a picture loads or after it fails, the picture once it has come,
// stretched or, for guests, filling the circle with its own aspect.
#include "FakeSite.h"
#include "PictureNetworkAccess.h"
#include "Quiet.h"
#include "RenderSupport.h"
#include "ViewWalk.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// Three bands side by side, red, green and blue, three times as wide as high: stretched into a
// circle its left edge is red, filled into it (the middle kept) green.
QByteArray bandsPng()
{
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    painter.fillRect(100, 0, 100, 100, Qt::green);
    painter.fillRect(200, 0, 100, 100, Qt::blue);
    painter.end();
    return RenderSupport::pngBytes(image);
}

const char *rowsScene = R"(
import QtQuick
import Velmora
Item {
    width: 400; height: 200
    property url avatar
    ConversationRow { width: 400; name: "Mara"; lastMessage: "Hi"; avatar: parent.avatar }
    NotificationRow { y: 80; width: 400; iconName: "at"; sentence: "Mara mentioned you"; avatar: parent.avatar }
}
)";

const char *guestScene = R"(
import QtQuick
import Velmora
Item {
    width: 200; height: 100
    property url picture
    Avatar { objectName: "stretched"; width: 80; height: 80; source: parent.picture }
    Avatar { objectName: "cropped"; x: 100; width: 80; height: 80; source: parent.picture; crops: true }
}
)";

// The forum's author line: a plain disc while there is no picture, without the symbol.
const char *forumScene = R"(
import QtQuick
import Velmora
Item {
    width: 300; height: 40
    property url avatar
    TopicAuthorRow { name: "Mara"; photo: parent.avatar }
}
)";

// Reactions shown as emoji alone: a topic's chip and a message's reaction line.
const char *chipScene = R"(
import QtQuick
import Velmora
Item {
    width: 80; height: 40
    TopicReactionChip {
        modelData: ({ key: "laugh", emoji: "\u{1F602}", label: "\u{1F602} Laugh", count: 1,
                      countText: "1", own: false })
    }
}
)";
const char *bubbleScene = R"(
import QtQuick
import Velmora
Item {
    width: 200; height: 80
    MessageBubble { width: 200; body: "Hi"; reactions: ["\u{1F602}"] }
}
)";

struct Scene
{
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;

    QString show(const char *qml, const QVariantMap &properties)
    {
        PictureNetworkAccessFactory::install(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        if (!component.isReady())
            return component.errorString();
        root.reset(component.createWithInitialProperties(properties));
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item)
            return component.errorString();
        window.resize(int(item->width()), int(item->height()));
        item->setParentItem(window.contentItem());
        window.show();
        return QTest::qWaitForWindowExposed(&window) ? QString() : QStringLiteral("not exposed");
    }

    QList<QQuickItem *> avatars() const
    {
        QList<QQuickItem *> found;
        if (!root)
            return found;
        for (QQuickItem *item : root->findChildren<QQuickItem *>())
            if (item->inherits("QQuickCanvasItem"))
                found.append(item);
        return found;
    }
};

// The symbol on the disc: the avatar's one child item.
QQuickItem *placeholderSymbol(QQuickItem *avatar)
{
    const QList<QQuickItem *> children = avatar->childItems();
    return children.size() == 1 ? children.first() : nullptr;
}

} // namespace

class TestAvatars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        RenderSupport::useAppLook();
        QVERIFY(m_site.start());
        m_site.setReply("GET", "/bands.png", FakeReply{200, bandsPng(), {{"Content-Type", "image/png"}}});
        m_site.setReply("GET", "/slow.png",
                        FakeReply{200, bandsPng(), {{"Content-Type", "image/png"}}}.held());
    }
    void cleanup() { m_site.releaseHeld(); }

    void conversationAndNotificationRows_data();
    void conversationAndNotificationRows();
    void guestPicturesFillTheCircle();
    void forumDiscsHaveNoSymbol_data() { conversationAndNotificationRows_data(); }
    void forumDiscsHaveNoSymbol();
    void reactionsAreColourEmoji_data();
    void reactionsAreColourEmoji();

private:
    FakeSite m_site;
};

void TestAvatars::conversationAndNotificationRows_data()
{
    QTest::addColumn<QString>("path"); // on the fake site; empty for no address
    QTest::addColumn<bool>("symbolShown");
    QTest::addColumn<bool>("pictureShown");

    QTest::newRow("no address: the disc with its symbol") << "" << true << false;
    QTest::newRow("loading: the plain disc") << "/slow.png" << false << false;
    QTest::newRow("failed: the plain disc") << "/missing.png" << false << false;
    QTest::newRow("loaded: the picture") << "/bands.png" << false << true;
}

void TestAvatars::conversationAndNotificationRows()
{
    QFETCH(QString, path);
    QFETCH(bool, symbolShown);
    QFETCH(bool, pictureShown);
    const QUrl address = path.isEmpty() ? QUrl() : m_site.baseUrl().resolved(QUrl(path));
    m_site.clearRequests();
    Scene scene;
    const QString error = scene.show(rowsScene, {{QStringLiteral("avatar"), address}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<QQuickItem *> avatars = scene.avatars();
    QCOMPARE(avatars.size(), 2);
    if (!path.isEmpty())
        QTRY_COMPARE(m_site.requests("GET", path).size(), 1);
    for (QQuickItem *avatar : avatars) {
        if (pictureShown)
            QTRY_VERIFY(avatar->property("pictureShown").toBool());
        else
            Quiet::watch();
        QCOMPARE(avatar->property("pictureShown").toBool(), pictureShown);
        QVERIFY(placeholderSymbol(avatar));
        QCOMPARE(placeholderSymbol(avatar)->isVisible(), symbolShown);
    }
    // The notification's disc shows the type's symbol, the conversation's the person.
    QCOMPARE(placeholderSymbol(avatars.at(0))->property("symbol").toString(), "person.fill");
    QCOMPARE(placeholderSymbol(avatars.at(1))->property("symbol").toString(), "at");
}

void TestAvatars::guestPicturesFillTheCircle()
{
    Scene scene;
    const QString error =
        scene.show(guestScene, {{QStringLiteral("picture"), m_site.baseUrl().resolved(QUrl("/bands.png"))}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (QQuickItem *avatar : scene.avatars())
        QTRY_VERIFY(avatar->property("pictureShown").toBool());
    const QImage shot = ViewWalk::settledGrab(&scene.window);
    // Just inside each circle's left edge, half way down.
    QCOMPARE(QColor(shot.pixel(10, 40)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(110, 40)), QColor(Qt::green));
    // The circle's middle is the picture's middle either way.
    QCOMPARE(QColor(shot.pixel(140, 40)), QColor(Qt::green));
}

void TestAvatars::forumDiscsHaveNoSymbol()
{
    QFETCH(QString, path);
    QFETCH(bool, pictureShown);
    const QUrl address = path.isEmpty() ? QUrl() : m_site.baseUrl().resolved(QUrl(path));
    Scene scene;
    const QString error = scene.show(forumScene, {{QStringLiteral("avatar"), address}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(scene.avatars().size(), 1);
    QQuickItem *avatar = scene.avatars().first();
    if (pictureShown)
        QTRY_VERIFY(avatar->property("pictureShown").toBool());
    else
        Quiet::watch();
    QCOMPARE(avatar->property("pictureShown").toBool(), pictureShown);
    QVERIFY(!placeholderSymbol(avatar) || !placeholderSymbol(avatar)->isVisible());
}

void TestAvatars::reactionsAreColourEmoji_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::newRow("topic chip") << QByteArray(chipScene);
    QTest::newRow("message reaction") << QByteArray(bubbleScene);
}

// The laughing face comes from the colour emoji font, yellow, not as the plain font's outline
// in the text colour (the plain font has a glyph of its own for it).
void TestAvatars::reactionsAreColourEmoji()
{
    QFETCH(QByteArray, qml);
    Scene scene;
    const QString error = scene.show(qml.constData(), {});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QImage shot = ViewWalk::settledGrab(&scene.window);
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 150 && c.blue() < 100)
                ++yellow;
        }
    QVERIFY2(yellow > 20, qPrintable(QString::number(yellow)));
}

QTEST_MAIN(TestAvatars)
#include "tst_avatars.moc"
