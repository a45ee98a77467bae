#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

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

struct Scene
{
    QQmlEngine engine;
    std::unique_ptr<QObject> root;

    Scene()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(scene, QUrl());
        root.reset(component.create());
        if (!root)
            qWarning() << component.errorString();
    }
    QObject *animation() const { return root->property("animation").value<QObject *>(); }
    QObject *clock() const { return animation()->property("spinnerClock").value<QObject *>(); }
    bool clockRunning() const { return root->property("clockRunning").toBool(); }
    void set(const char *name, bool value) { root->setProperty(name, value); }
};

} // namespace

class TestSpinner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockRunsOnlyWhileASpinnerTurns();
    void everySpinnerStepsTogether();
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

QTEST_MAIN(TestSpinner)
#include "tst_spinner.moc"
