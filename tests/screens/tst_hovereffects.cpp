/*
 * Checks hover feedback and soft shadows by running real QML and reading the results back. Two of
 * the tests build a scene in a window: one sends pointer moves to it and reads item properties and
 * the cursor shape, the other grabs the drawn window and compares pixels. The third needs no
 * window and inspects the generated shadow image directly. Points and sizes in the checks are
 * worked out from the geometry written in the QML, so a change to one needs a change to the other.
 */
#include "SoftShadow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The plugins are linked statically, and without this reference the linker could drop them and the
// QML imports would fail.
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// %1 is filled with a bare true or false before loading. The card covers x 20 to 120 and y 20 to
// 80, the row x 200 to 350 and y 20 to 50; the pointer positions in the test depend on this.
const char *scene = R"(
import QtQuick
import Velmora
Item {
    width: 400; height: 200
    Component.onCompleted: VmAnimation.reduceMotion = %1
    HoverLift {
        objectName: "card"
        x: 20; y: 20; width: 100; height: 60
        liftScale: 1.025
        glowEnabled: true
        Rectangle { anchors.fill: parent }
    }
    HoverRow {
        objectName: "row"
        x: 200; y: 20; width: 150; height: 30
    }
}
)";

// A QML scene shown in a window of its root item's size.
struct Scene
{
    QQmlEngine engine;
    QQuickWindow window;
    // Declared last so that it is destroyed first, while the window showing it and the engine
    // behind it still exist.
    std::unique_ptr<QObject> root;

    // Empty when the scene shows; otherwise why it does not.
    QString show(const QByteArray &qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        root.reset(component.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item)
            return component.errorString();
        window.resize(int(item->width()), int(item->height()));
        // This sets the visual parent, which puts the item in the window; the unique_ptr remains
        // the owner.
        item->setParentItem(window.contentItem());
        window.show();
        return QTest::qWaitForWindowExposed(&window) ? QString() : QStringLiteral("not exposed");
    }
};

QObject *child(QObject *root, const char *name)
{
    return root->findChild<QObject *>(QString::fromLatin1(name));
}

void hoverAt(QQuickWindow &window, QPointF point)
{
    // The move goes straight to the window with no button held, so the test does not depend on
    // where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, point, window.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &move);
    QCoreApplication::processEvents();
}

} // namespace

class TestHoverEffects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liftAndRowFollowThePointer_data();
    void liftAndRowFollowThePointer();
    void shadowImageFadesFromTheShapeOutward_data();
    void shadowImageFadesFromTheShapeOutward();
    void shadowIsDrawnRoundTheShape();
};

void TestHoverEffects::liftAndRowFollowThePointer_data()
{
    QTest::addColumn<bool>("reduceMotion");
    QTest::newRow("animated") << false;
    QTest::newRow("reduce motion") << true;
}

void TestHoverEffects::liftAndRowFollowThePointer()
{
    QFETCH(bool, reduceMotion);
    Scene shown;
    const QString problem = shown.show(QByteArray(scene).replace("%1", reduceMotion ? "true" : "false"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QQuickWindow &window = shown.window;
    QObject *root = shown.root.get();

    auto *card = qobject_cast<QQuickItem *>(child(root, "card"));
    QObject *glow = child(card, "glow");
    QObject *shadow = child(card, "shadow");
    QCOMPARE(card->property("isHovered").toBool(), false);
    QCOMPARE(shadow->property("blur").toReal(), 4.0);
    QCOMPARE(glow->property("color").value<QColor>().alpha(), 0);

    // The centre of the card: 20 + 100 / 2 and 20 + 60 / 2.
    hoverAt(window, QPointF(70, 50));
    QVERIFY(card->property("isHovered").toBool());
    QCOMPARE(window.cursor().shape(), Qt::PointingHandCursor);
    if (reduceMotion) {
        // Everything changes at once, and the card does not grow.
        QCOMPARE(card->scale(), 1.0);
        QCOMPARE(shadow->property("blur").toReal(), 12.0);
        QCOMPARE(shadow->property("y0").toReal(), 6.0);
        QCOMPARE(glow->property("color").value<QColor>().alphaF(), 0.2f);
    } else {
        // Read right after the move, a scale still short of its target shows that the growth is
        // animated and not a jump.
        QVERIFY(card->scale() < 1.025);
        QTRY_COMPARE(card->scale(), 1.025);
        QTRY_COMPARE(shadow->property("blur").toReal(), 12.0);
    }

    // Inside the row and clear of the card, whose right edge reaches 121.25 even when fully grown.
    hoverAt(window, QPointF(250, 35));
    QVERIFY(!card->property("isHovered").toBool());
    QTRY_COMPARE(card->scale(), 1.0);
    QObject *highlight = child(root, "highlight");
    QVERIFY(child(root, "row")->property("isHovered").toBool());
    QTRY_COMPARE(highlight->property("color").value<QColor>(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));

    // Outside both items, so the pointing hand has to give way to the arrow.
    hoverAt(window, QPointF(380, 150));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

void TestHoverEffects::shadowImageFadesFromTheShapeOutward_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("blur");
    QTest::newRow("resting shadow") << 10 << 4;
    QTest::newRow("hovered shadow") << 10 << 12;
    QTest::newRow("glow") << 10 << 16;
    QTest::newRow("square, no blur") << 0 << 0;
}

void TestHoverEffects::shadowImageFadesFromTheShapeOutward()
{
    QFETCH(int, corner);
    QFETCH(int, blur);
    const QColor colour = QColor::fromRgbF(0.96f, 0.77f, 0.09f, 0.2f);
    const QImage image = SoftShadow::shadowImage(corner, blur, colour);
    // Two corner parts of corner + 2 * blur pixels with 2 pixels between them: corner 10 and blur
    // 4 give 2 * 18 + 2 = 38, no corner and no blur give 2.
    const int side = 2 * (corner + 2 * blur) + 2;
    QCOMPARE(image.size(), QSize(side, side));
    const auto alphaAt = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
    // Full colour in the middle, nothing at the outer corner, less and less towards the edge.
    const int middle = side / 2;
    QVERIFY(qAbs(alphaAt(middle, middle) - colour.alpha()) <= 1);
    QCOMPARE(image.pixelColor(middle, middle).red(), colour.red());
    if (blur > 0) {
        QCOMPARE(alphaAt(0, 0), 0);
        QCOMPARE(alphaAt(0, middle), 0);
        int previous = alphaAt(middle, middle);
        // Walks from the middle to the left edge; equal neighbours pass, a rise in alpha fails.
        for (int x = middle; x >= 0; --x) {
            QVERIFY(alphaAt(x, middle) <= previous);
            previous = alphaAt(x, middle);
        }
    } else {
        QCOMPARE(alphaAt(0, 0), colour.alpha());
    }
}

// Drawn in a window: a ring round the shape, its sides even all along (the software renderer
// draws them in bands), nothing inside the shape or past the blur.
void TestHoverEffects::shadowIsDrawnRoundTheShape()
{
    Scene shown;
    const QString problem = shown.show(R"(
import QtQuick
import Velmora
Rectangle {
    width: 200; height: 400
    color: "white"
    SoftShadow { x: 50; y: 40; width: 60; height: 300; blur: 8; cornerRadius: 10; color: "#80000000" }
}
)");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage image = shown.window.grabWindow();
    QVERIFY(!image.isNull());
    const auto grey = [&image](int x, int y) { return qGray(image.pixel(x, y)); };

    // The shape covers x 50 to 110 and y 40 to 340. The blur reaches 2 * 8 = 16 pixels out, so the
    // next two points, 20 pixels from an edge, must stay white.
    QCOMPARE(grey(80, 190), 255); // inside: the middle is not drawn
    QCOMPARE(grey(30, 190), 255); // past the blur
    QCOMPARE(grey(80, 20), 255);
    // Each point is the second pixel outside one of the four edges.
    for (const QPoint p : {QPoint(48, 190), QPoint(111, 190), QPoint(80, 38), QPoint(80, 341)})
        QVERIFY2(grey(p.x(), p.y()) < 250,
                 qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(grey(p.x(), p.y()))));
    // Past the corner parts (10 + 2 * 8 pixels from each end) a side is the same all along.
    for (const int x : {44, 48, 111, 115}) {
        // Rows 66 to 313 are each compared with row 190, at two and six pixels outside the left
        // and right edges.
        for (int y = 40 + 26; y < 340 - 26; ++y)
            QVERIFY2(grey(x, y) == grey(x, 190), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
}

QTEST_MAIN(TestHoverEffects)
#include "tst_hovereffects.moc"
