/*
 * Scrolls the episode grid in a shown window and checks which pages it requests from a fake site,
 * and which episodes end up in the list. For each test init() resets the site, the clock and the
 * client; show() must come next, as it builds the model and the view and waits for the first page.
 * Tests then scroll, change a filter or advance the clock, and compare the page numbers the site
 * recorded. The site's handler puts the sort and search values in front of each title, so lists
 * from different queries can be told apart.
 */
#include "APIClient.h"
#include "Clock.h"
#include "EpisodesViewModel.h"
#include "FakeSite.h"
#include "Quiet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

constexpr int kTotal = 60; // three pages

// Numbers the episodes across pages: page 1 holds ep1 to ep24, and page 3 runs from index 48 to
// min(60, 72), so it holds the last 12, ep49 to ep60.
QByteArray pageBody(int page, const QString &prefix)
{
    QJsonArray videos;
    for (int i = (page - 1) * 24; i < std::min(kTotal, page * 24); ++i)
        videos.append(QJsonObject{{"id", QString("ep%1").arg(i + 1)},
                                  {"title", QString("%1Episode %2").arg(prefix).arg(i + 1)}});
    return QJsonDocument(QJsonObject{{"videos", videos}, {"page", page}, {"pages", 3}, {"total", kTotal}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The episode grid's paging as the drawn view drives it: the real EpisodesView with its
// load-more sentinel, its view model and the list model, against the fake site.
class TestEpisodeGridPaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void filterChangeAsksForPageOneOnly_data();
    void filterChangeAsksForPageOneOnly();
    void pageAskedForDuringTheSearchWaitNeverLands();
    void failingNextPageIsAskedForOncePerSighting();
    void endStillInViewAsksForTheNextPage();

private:
    void show(int height = 1000);
    void scrollTo(qreal contentY);
    qreal endY() const;
    QList<RecordedRequest> videoRequests() const;
    QStringList pagesRequested() const;

    FakeSite m_site;
    QNetworkAccessManager m_network;
    // Declared in order of dependence: the client is given the clock, the model both, and the view
    // the model. Members are destroyed in reverse, so each user goes before what it points to.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<EpisodesViewModel> m_model;
    std::unique_ptr<QQuickView> m_view;
    // Belongs to the view's scene; valid from show() until cleanup() resets the view.
    QQuickItem *m_grid = nullptr;
    // Read by the site's handler at each request, so a test can switch failure on or off midway.
    bool m_failLaterPages = false;
};

void TestEpisodeGridPaging::init()
{
    QTest::failOnWarning(QRegularExpression("\\.qml:")); // binding loops included
    // The site is started once and keeps its port; later tests only clear its routes and recorded
    // requests.
    if (!m_site.port())
        QVERIFY(m_site.start());
    m_site.clearRoutes();
    m_site.clearRequests();
    m_failLaterPages = false;
    m_site.setHandler("GET", "/api/videos.php", [this](const RecordedRequest &r) {
        const int page = r.query.value("page").toInt();
        if (page > 1 && m_failLaterPages)
            return FakeReply::json(R"({"ok":false})", 503);
        return FakeReply::json(pageBody(page, r.query.value("sort") + r.query.value("search")));
    });
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    m_client =
        std::make_unique<APIClient>(m_site.apiBaseUrl(), "key", &m_network, TokenProvider{}, m_clock.get());
}

void TestEpisodeGridPaging::cleanup()
{
    // The view goes first because its QML uses the model, then the model before the client it
    // calls. Held replies are released last, when nothing is left to receive them.
    m_view.reset();
    m_model.reset();
    m_client.reset();
    m_site.releaseHeld();
}

void TestEpisodeGridPaging::show(int height)
{
    m_model = std::make_unique<EpisodesViewModel>(m_client.get(), m_clock.get(),
                                                  QUrl("https://velmora.example"), nullptr, nullptr);
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Initial properties are applied while the root object is created, so they must be set before
    // setSource().
    m_view->setInitialProperties({{"model", QVariant::fromValue(m_model.get())}});
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/EpisodesView.qml")));
    QCOMPARE(m_view->status(), QQuickView::Ready);
    m_view->resize(1350, height);
    m_view->show();
    m_grid = m_view->rootObject()->findChild<QQuickItem *>("episodeGrid");
    QVERIFY(m_grid);
    // At least 24, not exactly: in a tall window the second page may already have landed by the
    // time this is checked.
    QTRY_VERIFY(m_model->videos().size() >= 24);
    QTRY_VERIFY(m_grid->isVisible());
}

void TestEpisodeGridPaging::scrollTo(qreal contentY)
{
    m_grid->setProperty("contentY", contentY);
    // Lets the view react to the new position before the caller goes on.
    QCoreApplication::processEvents();
}

// The content position that shows the grid's end.
qreal TestEpisodeGridPaging::endY() const
{
    // With an origin of 0, content 3000 high, a bottom margin of 24 and a view 1000 high, this
    // gives 2024. The value goes stale when a page lands, because the content grows.
    return m_grid->property("originY").toReal() + m_grid->property("contentHeight").toReal() +
           m_grid->property("bottomMargin").toReal() - m_grid->height();
}

QList<RecordedRequest> TestEpisodeGridPaging::videoRequests() const
{
    return m_site.requests("GET", "/api/videos.php");
}

QStringList TestEpisodeGridPaging::pagesRequested() const
{
    QStringList pages;
    for (const RecordedRequest &r : videoRequests())
        pages << r.query.value("page");
    return pages;
}

// `change` selects the setter to call, `key` is the query parameter the site must then receive,
// and `value` is what that parameter must hold.
void TestEpisodeGridPaging::filterChangeAsksForPageOneOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("sort") << "sort"
                          << "sort"
                          << "views";
    QTest::newRow("year") << "year"
                          << "year"
                          << "2024";
    QTest::newRow("search, after the wait") << "search"
                                            << "search"
                                            << "riff";
}

void TestEpisodeGridPaging::filterChangeAsksForPageOneOnly()
{
    QFETCH(QString, change);
    QFETCH(QString, key);
    QFETCH(QString, value);
    show();
    QCOMPARE(pagesRequested(), QStringList{"1"});
    // Forgets the first load, so the page 1 counted below can only come from the filter change.
    m_site.clearRequests();

    if (change == u"sort")
        m_model->setSortOption(EpisodeSort::views);
    else if (change == u"year")
        m_model->setSelectedYear(2024);
    else {
        m_model->setSearchText(value);
        // The search is sent only after a wait measured on the manual clock, so the test has to
        // move the clock past it; sort and year need no such step.
        m_clock->advance(400);
    }
    QTRY_VERIFY(!m_model->isLoading());
    QTRY_COMPARE(m_model->videos().size(), 24);
    Quiet::watch();
    const QList<RecordedRequest> requests = videoRequests();
    QCOMPARE(pagesRequested(), QStringList{"1"});
    QCOMPARE(requests.first().query.value(key), value);
    QCOMPARE(m_model->videos().size(), 24);
    QCOMPARE(m_model->currentPage(), 1);
    // Had page 2 been appended, the list would end with ep48.
    QCOMPARE(m_model->videos().last().id, QString("ep24"));
}

void TestEpisodeGridPaging::pageAskedForDuringTheSearchWaitNeverLands()
{
    show();
    // While the search waits, the old list stays and its end comes into view.
    m_model->setSearchText("riff");
    // Queued before the scroll, so that the request for page 2 takes this held reply instead of
    // the handler's answer. Its titles start with "stale ", while the search's own read like
    // "riffEpisode 1".
    m_site.queueReply("GET", "/api/videos.php", FakeReply::json(pageBody(2, "stale ")).held());
    scrollTo(endY());
    QTRY_COMPARE(m_site.heldCount(), 1);
    QCOMPARE(pagesRequested(), (QStringList{"1", "2"}));

    // The new search completes while the old page 2 is still held; only then is that reply
    // released, so it arrives after the list it belonged to has been replaced.
    m_clock->advance(400);
    QTRY_VERIFY(!m_model->isLoading());
    QCOMPARE(m_model->videos().size(), 24);
    m_site.releaseHeld();
    QTRY_COMPARE(m_site.heldCount(), 0);
    Quiet::watch();
    QCOMPARE(m_model->videos().size(), 24);
    QCOMPARE(m_model->currentPage(), 1);
    for (const Video &v : m_model->videos())
        QVERIFY2(v.title.startsWith("riff"), qPrintable(v.title));
    QCOMPARE(pagesRequested(), (QStringList{"1", "2", "1"}));
}

void TestEpisodeGridPaging::failingNextPageIsAskedForOncePerSighting()
{
    m_failLaterPages = true;
    show();
    QCOMPARE(pagesRequested(), QStringList{"1"});
    const qreal end = endY();
    // The end must lie well below the top, or scrolling to 0 would not take it out of view and
    // coming back would not count as a new sighting.
    QVERIFY2(end > 2 * m_grid->property("cellHeight").toReal(), qPrintable(QString::number(end)));

    // Scrolling on near the end, step by step, while page 2 keeps failing: one request.
    for (int step = 0; step < 10; ++step) {
        // Goes from end - 200 to end - 20, staying near the end throughout.
        scrollTo(end - 200 + step * 20);
        // Waiting for each load to finish means a repeat request is not held back merely because
        // one is still running.
        QTRY_VERIFY(!m_model->isLoadingMore());
    }
    Quiet::watch();
    QCOMPARE(pagesRequested(), (QStringList{"1", "2"}));
    QVERIFY(m_model->errorMessage().has_value());
    QCOMPARE(m_model->videos().size(), 24);

    // Scrolling away and back asks once more.
    scrollTo(0);
    scrollTo(end);
    QTRY_VERIFY(!m_model->isLoadingMore());
    for (int step = 0; step < 5; ++step) {
        scrollTo(end - step * 10);
        QTRY_VERIFY(!m_model->isLoadingMore());
    }
    Quiet::watch();
    QCOMPARE(pagesRequested(), (QStringList{"1", "2", "2"}));

    // Once the page comes, the new end asks for the page after it.
    m_failLaterPages = false;
    scrollTo(0);
    // `end` still holds here, since no page has landed since it was computed; after page 2 lands,
    // endY() has to be asked again.
    scrollTo(end);
    QTRY_COMPARE(m_model->videos().size(), 48);
    scrollTo(endY());
    QTRY_COMPARE(m_model->videos().size(), 60);
    QVERIFY(!m_model->hasMorePages());
    // In order: the first load, two failed tries at page 2, the try that succeeds, then page 3.
    QCOMPARE(pagesRequested(), (QStringList{"1", "2", "2", "2", "3"}));
}

void TestEpisodeGridPaging::endStillInViewAsksForTheNextPage()
{
    // A window taller than two pages: nothing to scroll, so each page that lands with the end
    // still in view must ask for the next by itself.
    show(4200);
    QTRY_COMPARE(m_model->videos().size(), 60);
    QVERIFY(!m_model->hasMorePages());
    // The end is still in view after page 3, yet no page 4 is requested, as hasMorePages() is
    // false by then.
    QCOMPARE(pagesRequested(), (QStringList{"1", "2", "3"}));
}

QTEST_MAIN(TestEpisodeGridPaging)
#include "tst_episodegridpaging.moc"
