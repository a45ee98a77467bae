/*
 * Checks how children flow into rows: through FlowLayout::arrange alone, fed by a table, then
 * through a live item in a window, and last through QML with a Repeater. Both live cases reuse the
 * sizes of the first table row, so they must reach the same positions and the same height of 68.
 * They first poll one value with QTRY_COMPARE, which runs events until it matches, and then read
 * the others directly.
 */
#include "FlowLayout.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QtTest>
#include <limits>

// Pulls the statically linked plugin into the test, so that the import of Velmora in the QML text
// can resolve.
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

using Sizes = QList<QSizeF>;
using Points = QList<QPointF>;

class TestFlowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrange_data();
    void arrange();
    void itemPlacesChildrenAtTheirIdealSize();
    void repeatedChildrenFlowLikeOthers();
};

void TestFlowLayout::arrange_data()
{
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<qreal>("maxWidth"); // infinity: unspecified
    QTest::addColumn<Points>("positions");
    QTest::addColumn<QSizeF>("size");
    const qreal unspecified = std::numeric_limits<qreal>::infinity();
    // A child takes its width plus 8, so the third would end at 196 + 90 = 286, past 200, and
    // moves to y = 30 + 8 = 38. The width of 196 counts the spacing after the last child.
    QTest::newRow("wraps third") << Sizes{{90, 30}, {90, 30}, {90, 30}} << qreal(200)
                                 << Points{{0, 0}, {98, 0}, {0, 38}} << QSizeF(196, 68);
    // The second child ends at 104 + 96 = 200, which still fits; the trailing 8 plays no part in
    // that test but counts in the 208.
    QTest::newRow("ends exactly on width")
        << Sizes{{96, 20}, {96, 20}} << qreal(200) << Points{{0, 0}, {104, 0}} << QSizeF(208, 20);
    // A child wider than the limit stays at the start of its row and leaves no empty row above it.
    QTest::newRow("overflowing child")
        << Sizes{{250, 20}, {50, 20}} << qreal(200) << Points{{0, 0}, {0, 28}} << QSizeF(258, 48);
    QTest::newRow("unspecified width")
        << Sizes{{50, 10}, {60, 40}} << unspecified << Points{{0, 0}, {58, 0}} << QSizeF(126, 40);
    QTest::newRow("no children") << Sizes{} << qreal(200) << Points{} << QSizeF(0, 0);
    QTest::newRow("single child keeps trailing spacing")
        << Sizes{{100, 10}} << qreal(200) << Points{{0, 0}} << QSizeF(108, 10);
}

void TestFlowLayout::arrange()
{
    QFETCH(Sizes, sizes);
    QFETCH(qreal, maxWidth);
    QFETCH(Points, positions);
    QFETCH(QSizeF, size);
    const auto limit = qIsInf(maxWidth) ? std::nullopt : std::optional<qreal>(maxWidth);
    const FlowLayout::Arrangement a = FlowLayout::arrange(sizes, limit, 8);
    QCOMPARE(a.positions, positions);
    QCOMPARE(a.size, size);
}

void TestFlowLayout::itemPlacesChildrenAtTheirIdealSize()
{
    QQuickWindow window;
    FlowLayout layout(window.contentItem());
    layout.setSpacing(8);
    QList<QQuickItem *> children;
    for (int i = 0; i < 3; ++i) {
        auto *child = new QQuickItem(&layout);
        child->setImplicitWidth(90);
        child->setImplicitHeight(30);
        children.append(child);
    }
    layout.setWidth(200);
    window.show();
    QTRY_COMPARE(children[2]->position(), QPointF(0, 38));
    QCOMPARE(children[1]->position(), QPointF(98, 0));
    QCOMPARE(children[1]->size(), QSizeF(90, 30));
    QCOMPARE(layout.implicitHeight(), 68);
    QCOMPARE(layout.implicitWidth(), 294); // one unbroken row

    // Grown children re-flow: two no longer fit in one row.
    children[0]->setImplicitWidth(150);
    // Now 150 + 8 + 90 = 248 exceeds 200, while the last two end at 98 + 90 = 188 and share the
    // second row.
    QTRY_COMPARE(children[1]->position(), QPointF(0, 38));
    QCOMPARE(children[2]->position(), QPointF(98, 38));
}

void TestFlowLayout::repeatedChildrenFlowLikeOthers()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\n"
                      "FlowLayout { width: 200; spacing: 8\n"
                      "  Repeater { model: 3; Rectangle { implicitWidth: 90; implicitHeight: 30 } }\n"
                      "  Rectangle { visible: false; implicitWidth: 500; implicitHeight: 500 } }",
                      QUrl());
    std::unique_ptr<QQuickItem> layout(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(layout, qPrintable(component.errorString()));
    QQuickWindow window;
    layout->setParentItem(window.contentItem());
    window.show();
    QList<QPointF> positions;
    QTRY_COMPARE(layout->implicitHeight(), 68);
    QCOMPARE(layout->implicitWidth(), 294);
    // The child items also include the Repeater and the hidden rectangle, which must take no
    // space: counted, the hidden one would add 508 to the implicit width.
    for (QQuickItem *child : layout->childItems()) {
        if (child->inherits("QQuickRectangle") && child->isVisible())
            positions.append(child->position());
    }
    QCOMPARE(positions, (Points{{0, 0}, {98, 0}, {0, 38}}));
}

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
