/*
 * Opens the main window on the episodes tab and measures the cards as laid out, in the grid's own
 * coordinates. openEpisodes() brings the window to the point where at least one card is visible,
 * cards() then returns the visible cards in reading order, and the tests pick cards from that list
 * by index. Each test run builds its own fixture, so window sizes and site replies do not carry
 * over.
 */
#include "MainWindowFixture.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>
#include <cmath>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

// The episode grid in the real window: its columns share the whole width, and each card is as
// high as its own content.
class TestEpisodeGridLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void columnsFillTheWidth_data();
    void columnsFillTheWidth();
    void cardHeightFollowsTheTitle();

private:
    QTemporaryDir m_config;
};

namespace {

// Walks the visual children breadth first, then sorts by y and, within a row, by x, because the
// order of child items says nothing about where they are placed. The grid must not be null, and
// positions mean something only once it has been laid out.
QList<QQuickItem *> cards(QQuickItem *grid)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> queue{grid};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == u"episodeCard" && item->isVisible())
            found.append(item);
        queue.append(item->childItems());
    }
    std::sort(found.begin(), found.end(), [grid](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToItem(grid, {}), pb = b->mapToItem(grid, {});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

// Replies a test needs must be set on the fixture's site before this call, since it waits until
// cards made from them are visible.
bool openEpisodes(MainWindowFixture &f, int width)
{
    if (!f.open())
        return false;
    f.window()->resize(width, 900);
    f.app->content()->setSelectedTab(SidebarTab::episodes);
    return QTest::qWaitFor([&] { return f.find("episodeGrid") && !cards(f.find("episodeGrid")).isEmpty(); });
}

} // namespace

void TestEpisodeGridLayout::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestEpisodeGridLayout::columnsFillTheWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("smallest window") << 1000;
    QTest::newRow("default window") << 1440;
    QTest::newRow("wide window") << 1920;
}

void TestEpisodeGridLayout::columnsFillTheWidth()
{
    QFETCH(int, windowWidth);
    MainWindowFixture f;
    QVERIFY(openEpisodes(f, windowWidth));
    QQuickItem *grid = f.find("episodeGrid");
    // A resize may take effect later, so nothing is measured until the window reports the new
    // width.
    QTRY_COMPARE(grid->window()->width(), windowWidth);
    QVERIFY(f.frame());

    // As many columns of at least 280 as fit between the 24-pixel margins, 16 apart.
    const qreal available = grid->width() - 2 * 24;
    // n columns need n * 280 + (n - 1) * 16 pixels; adding one more gap to both sides turns that
    // into a plain division. A grid 1000 wide has 952 available, and 968 / 296 = 3.27 gives 3
    // columns.
    const int columns = int(std::floor((available + 16) / (280 + 16)));
    const QList<QQuickItem *> all = cards(grid);
    // More cards than one row holds, so that the card at index `columns` exists and can be checked
    // to start the second row.
    QVERIFY(all.size() > columns);
    const qreal rowY = all.first()->mapToItem(grid, {}).y();
    const auto firstRow = QList<QQuickItem *>(all.begin(), all.begin() + columns);
    QVERIFY(std::all_of(firstRow.begin(), firstRow.end(),
                        [&](QQuickItem *c) { return c->mapToItem(grid, {}).y() == rowY; }));
    QVERIFY(all.at(columns)->mapToItem(grid, {}).y() > rowY); // the next card starts a row

    QCOMPARE(firstRow.first()->mapToItem(grid, {}).x(), 24.0);
    for (QQuickItem *card : firstRow)
        QVERIFY(card->width() >= 280);
    // The last column ends at the right margin, give or take the pixels left by rounding.
    const qreal rightEdge = firstRow.last()->mapToItem(grid, {}).x() + firstRow.last()->width();
    // Rounding each column down loses less than a pixel per column. With 3 columns in a grid 1000
    // wide, the edge must lie above 973 and at most at 976.
    QVERIFY2(rightEdge <= grid->width() - 24 && rightEdge > grid->width() - 24 - columns,
             qPrintable(QStringLiteral("right edge %1 of %2").arg(rightEdge).arg(grid->width())));
}

void TestEpisodeGridLayout::cardHeightFollowsTheTitle()
{
    MainWindowFixture f;
    f.site.setReply("GET", "/api/videos.php", FakeReply::json(R"({"videos":[
        {"id":"short","title":"Riffs"},
        {"id":"long","title":"A title long enough to need a second line in any column of this grid, however wide"}],
        "page":1,"pages":1,"total":2})"));
    QVERIFY(openEpisodes(f, 1440));
    QQuickItem *grid = f.find("episodeGrid");
    const QList<QQuickItem *> all = cards(grid);
    QCOMPARE(all.size(), 2);
    QQuickItem *shortCard = all.at(0);
    QQuickItem *longCard = all.at(1);
    for (QQuickItem *card : all)
        QCOMPARE(card->height(), card->implicitHeight());
    // The two-line card fills its row; the one-line card ends a line of text earlier.
    QCOMPARE(longCard->height() + 16, grid->property("cellHeight").toReal());
    // The margin of 10 pixels asks for a real difference in height, not one that rounding could
    // produce.
    QVERIFY(shortCard->height() < longCard->height() - 10);
}

QTEST_MAIN(TestEpisodeGridLayout)
#include "tst_episodegridlayout.moc"
