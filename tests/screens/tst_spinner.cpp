#include "FakeSite.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// Three spinners that the test shows, stops and removes; the root reads the shared clock.
const char *scene = R"(
import QtQuick
import Velmora
Item {
    width: 300; height: 100
    readonly property QtObject animation: VmAnimation
    readonly property bool clockRunning: VmAnimation.spinnerClock.running
    property bool firstShown: true
    property bool secondRunning: true
    property bool thirdMade: true
    property bool panelShown: true
    Spinner { objectName: "first"; visible: firstShown }
    Spinner { objectName: "second"; x: 40; running: secondRunning }
    Item {
        visible: panelShown
        Loader { active: thirdMade; sourceComponent: Spinner { objectName: "third"; x: 80 } }
    }
}
)";

// A spinner with a delay.
const char *delayedScene = R"(
import QtQuick
import Velmora
Item {
    readonly property QtObject animation: VmAnimation
    property bool delayedShown: false
    Spinner { objectName: "delayed"; delay: 300; visible: delayedShown }
}
)";

// An episode card whose picture comes from `picture`.
const char *cardScene = R"(
import QtQuick
import Velmora
Item {
    width: 400; height: 400
    readonly property QtObject animation: VmAnimation
    property url picture
    EpisodeCard { objectName: "card"; width: 320; title: "Episode 1"; thumbnail: picture }
}
)";

struct Scene
{
    QQmlEngine engine;
    std::unique_ptr<QObject> root;

    explicit Scene(const char *qml = scene, const QVariantMap &properties = {})
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        if (!component.isError())
            root.reset(component.createWithInitialProperties(properties));
        if (!root)
            qWarning() << component.errorString();
    }
    QObject *animation() const { return root->property("animation").value<QObject *>(); }
    QObject *clock() const { return animation()->property("spinnerClock").value<QObject *>(); }
    bool clockRunning() const { return clock()->property("running").toBool(); }
    int spinnersShown() const { return animation()->property("spinnersShown").toInt(); }
    void tick() const { QMetaObject::invokeMethod(clock(), "triggered"); }
    void set(const char *name, bool value) { root->setProperty(name, value); }
};

} // namespace

class TestSpinner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockRunsOnlyWhileASpinnerTurns();
    void everySpinnerStepsTogether();
    void delayedSpinnerShowsAfterItsDelay();
    void cardWaitingForItsPictureStaysStill();
};

// The clock makes a frame at every step, so it must stop once no spinner is on screen, however
// each one went: hidden itself or with its parent, stopped, or destroyed.
void TestSpinner::clockRunsOnlyWhileASpinnerTurns()
{
    Scene s;
    QVERIFY(s.root);
    QObject *clock = s.clock();
    QVERIFY(s.clockRunning());

    s.set("firstShown", false);
    s.set("secondRunning", false);
    QVERIFY(s.clockRunning()); // the third still turns
    s.set("panelShown", false);
    QVERIFY(!s.clockRunning());
    s.set("panelShown", true);
    QVERIFY(s.clockRunning());
    s.set("thirdMade", false);
    QVERIFY(!s.clockRunning());

    s.set("firstShown", true);
    QVERIFY(s.clockRunning());
    s.animation()->setProperty("reduceMotion", true);
    QVERIFY(!s.clockRunning());
    s.animation()->setProperty("reduceMotion", false);
    QVERIFY(s.clockRunning());

    s.root.reset();
    QVERIFY(!clock->property("running").toBool());
}

void TestSpinner::everySpinnerStepsTogether()
{
    Scene s;
    QVERIFY(s.root);
    auto ringOf = [&](const char *name) {
        auto *spinner = s.root->findChild<QQuickItem *>(QString::fromLatin1(name));
        return spinner ? spinner->childItems().value(0) : nullptr;
    };
    QQuickItem *first = ringOf("first"), *third = ringOf("third");
    QVERIFY(first && third);
    const qreal start = first->rotation();
    QMetaObject::invokeMethod(s.clock(), "triggered");
    QCOMPARE(first->rotation(), std::fmod(start + 45, 360));
    QCOMPARE(third->rotation(), first->rotation());
}

// A spinner with a delay draws nothing and makes no frame until the shared clock has ticked
// through the delay, and waits again each time it is shown anew.
void TestSpinner::delayedSpinnerShowsAfterItsDelay()
{
    Scene s(delayedScene);
    QVERIFY(s.root);
    auto *delayed = s.root->findChild<QQuickItem *>(QStringLiteral("delayed"));
    QVERIFY(delayed);
    QQuickItem *ring = delayed->childItems().value(0);
    QVERIFY(ring);
    QVERIFY(!s.clockRunning());

    for (int round = 0; round < 2; ++round) {
        s.set("delayedShown", true);
        QVERIFY(s.clockRunning()); // counting the delay
        const qreal rotation = ring->rotation();
        for (int tick = 0; tick < 2; ++tick) {
            s.tick();
            QVERIFY(!ring->isVisible());
            QCOMPARE(s.spinnersShown(), 0);
            QCOMPARE(ring->rotation(), rotation);
        }
        s.tick(); // 375 ms: shown, and turning
        QVERIFY(ring->isVisible());
        QCOMPARE(s.spinnersShown(), 1);
        s.set("delayedShown", false);
        QCOMPARE(s.spinnersShown(), 0);
        QVERIFY(!s.clockRunning());
    }
}

// While a card waits for its picture it shows the still grey box: no spinner turns and the clock
// makes no frame. Only a picture still loading after the delay shows the spinner, and once the
// picture is there nothing of the wait is left.
void TestSpinner::cardWaitingForItsPictureStaysStill()
{
    FakeSite site;
    QVERIFY(site.start());
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    site.setReply("GET", "/thumb.png", FakeReply{200, png, {{"Content-Type", "image/png"}}}.held());

    Scene s(cardScene, {{QStringLiteral("picture"), QUrl(site.baseUrl().toString() + "/thumb.png")}});
    QVERIFY(s.root);
    QTRY_COMPARE(site.heldCount(), 1); // the picture is loading
    QCOMPARE(s.spinnersShown(), 0);
    QVERIFY(!s.clockRunning() || s.animation()->property("spinnersWaiting").toInt() == 1);
    auto *placeholder = s.root->findChild<QQuickItem *>(QStringLiteral("thumbnailPlaceholder"));
    QVERIFY(placeholder);
    auto *spinner = placeholder->property("item").value<QQuickItem *>();
    QVERIFY(spinner);
    QVERIFY(!spinner->property("turning").toBool());

    s.tick();
    s.tick();
    QCOMPARE(s.spinnersShown(), 0);
    s.tick();
    QVERIFY(spinner->property("turning").toBool());
    QCOMPARE(s.spinnersShown(), 1);

    site.releaseHeld();
    QTRY_VERIFY(!placeholder->property("loading").toBool());
    QVERIFY(!placeholder->property("item").value<QQuickItem *>());
    QCOMPARE(s.spinnersShown(), 0);
    QVERIFY(!s.clockRunning());
}

QTEST_MAIN(TestSpinner)
#include "tst_spinner.moc"
