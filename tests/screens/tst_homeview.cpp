// The Home tab in the app's window against the sample site: the window opens on it, its hero,
// tiles and cards open episodes, its "View All" buttons switch tabs, the feature cards swap the
// site pages in and out without stopping a load, and all of it works from the keyboard.
#include "AuthStore.h"
#include "FakeSite.h"
#include "HomeViewModel.h"
#include "MainWindowFixture.h"
#include "MenuWalk.h"
#include "OpenedLinks.h"
#include "SidebarTab.h"
#include "VelmoraApp.h"
#include "ViewWalk.h"
#include "WatchHistoryStore.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

using ViewWalk::nameOf;

struct Window : MainWindowFixture
{
    // Opens the window, nobody signed in.
    bool openSignedOut()
    {
        app->watchHistory()->clear(); // kept in the settings, which every test shares
        if (!open())
            return false;
        auth.report(std::nullopt);
        return true;
    }
    // The same, with the sample answer of the feed at `path` (below /api/) held until released.
    bool openHolding(const QString &path)
    {
        QFile sample(QStringLiteral(VELMORA_SAMPLE_DIR "/api/") + path + QStringLiteral(".json"));
        if (!sample.open(QIODevice::ReadOnly))
            return false;
        site.queueReply("GET", QStringLiteral("/api/") + path, FakeReply::json(sample.readAll()).held());
        return openSignedOut();
    }
    // Opens the window, nobody signed in, and waits for the whole dashboard.
    bool show()
    {
        if (!openSignedOut())
            return false;
        window()->resize(1400, 900);
        return QTest::qWaitFor([&] { return model() && !model()->isLoading() && find("homeHero"); });
    }
    ContentViewModel *content() const { return app->content(); }
    HomeViewModel *model() const
    {
        QQuickItem *view = find("homeView");
        return view ? view->property("model").value<HomeViewModel *>() : nullptr;
    }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    // Every visible item of that name, in the order of the item tree.
    QList<QQuickItem *> findAll(const QString &name) const
    {
        return ViewWalk::findAll(window()->contentItem(), name);
    }
    void key(Qt::Key key) { QTest::keyClick(window(), key); }
    // Waits for the window to draw a frame, which lays out a section just shown, however long
    // a busy machine takes.
    bool frame()
    {
        QSignalSpy drawn(window(), &QQuickWindow::frameSwapped);
        window()->update();
        return drawn.wait(10000);
    }
    void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(frame()); // the layout of a section just shown
        ViewWalk::click(target, button);
    }
    // Tabs until the focus is on an item of that accessible name; the names passed on the way,
    // or nothing when it is never reached.
    QStringList tabTo(const QString &name, int limit = 80)
    {
        return ViewWalk::tabTo(window(), name, ViewWalk::Stop::NamedExactly, limit);
    }
};

Video watched(const QString &id, const QString &title)
{
    Video v;
    v.id = id;
    v.title = title;
    return v;
}

} // namespace

class TestHomeView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void opensOnTheDashboard();
    void heroOpensTheLatestEpisode();
    void heroStandInStopsWhenThePictureFails();
    void picturesLoadAsTheyComeIntoReach();
    void continueWatchingOpensAndClears();
    void recentCardCopiesItsLink();
    void viewAllSwitchesTabs_data();
    void viewAllSwitchesTabs();
    void featurePageKeepsTheLoadGoing();
    void errorRetriesToTheDashboard();
    void longStripsBuildOnlyWhatIsInSight();

private:
    QTemporaryDir m_config;
};

void TestHomeView::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestHomeView::init()
{
    // Any QML warning fails, except the sample site's pictures, which cannot load here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: (?!QML QQuickImage: ))")));
}

void TestHomeView::opensOnTheDashboard()
{
    Window w;
    QVERIFY(w.show());
    QCOMPARE(w.content()->selectedTab(), int(SidebarTab::home));
    QCOMPARE(w.content()->route(), ContentViewModel::TabScreen);
    QCOMPARE(w.window()->title(), QStringLiteral("Velmora"));
    // The five feeds, each asked once.
    QCOMPARE(w.site.requestCount("GET", "/api/videos.php"), 1);
    QCOMPARE(w.site.requestCount("GET", "/api/vazavar/topics.php"), 1);
    QCOMPARE(w.site.requestCount("GET", "/api/photos.php"), 1);
    QCOMPARE(nameOf(w.find("homeHero")),
             QStringLiteral("Latest episode: Episode 30: Iron Fog & Rust Saints"));
    QVERIFY(w.find("recentEpisodeCard"));
    QVERIFY(w.find("topicRow"));
    QVERIFY(!w.find("continueWatchingSection")); // no history
    QVERIFY(!w.find("homeLoading"));

    // Every control of the dashboard is reached with Tab and named, in reading order.
    const QStringList passed = w.tabTo("New Rock & Metal Releases");
    QVERIFY2(!passed.isEmpty(), "the last feature card is never reached");
    const int hero = int(passed.indexOf("Latest episode: Episode 30: Iron Fog & Rust Saints"));
    QVERIFY2(hero >= 0, qPrintable(passed.join(" | ")));
    const QStringList dashboard = passed.mid(hero);
    QVERIFY2(!dashboard.contains(QString()), qPrintable(dashboard.join(" | ")));
    qsizetype at = 0;
    for (const char *name : {"View All Episodes", "Episode 29: Velvet Static", "View All Topics",
                             "View All Fan Photos", "Monthly Concert Guide"}) {
        const qsizetype next = dashboard.indexOf(
            QRegularExpression(QRegularExpression::escape(QString::fromUtf8(name)) + ".*"), at);
        QVERIFY2(next > at, qPrintable(QString::fromUtf8(name) +
                                       " missing or out of order in: " + dashboard.join(" | ")));
        at = next;
    }
    // The controls below the first screenful were scrolled into view as they were reached.
    QQuickItem *card = w.focused();
    const QPointF inWindow = card->mapToScene(QPointF(0, card->height()));
    QVERIFY2(inWindow.y() <= w.window()->height(), qPrintable(QString::number(inWindow.y())));
}

void TestHomeView::heroOpensTheLatestEpisode()
{
    Window w;
    QVERIFY(w.show());
    w.click(w.find("homeHero"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    QCOMPARE(w.content()->selectedVideoId(), std::optional<QString>("vid001"));

    // Back home: a fresh dashboard; from the keyboard, Return opens the episode too.
    w.content()->closeVideo();
    QTRY_VERIFY(w.find("homeHero"));
    QVERIFY(!w.tabTo("Latest episode: Episode 30: Iron Fog & Rust Saints").isEmpty());
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    QCOMPARE(w.content()->selectedVideoId(), std::optional<QString>("vid001"));
}

void TestHomeView::heroStandInStopsWhenThePictureFails()
{
    Window w;
    w.site.setReply("GET", "/uploads/thumbs/vid001.jpg", FakeReply::json("gone", 404));
    QVERIFY(w.show());
    QQuickItem *image = w.find("heroImage");
    QVERIFY(image);
    QTRY_COMPARE(image->property("status").toInt(), 3); // Image.Error
    // The grey stand-in stays; its spinner stops, so an idle dashboard draws nothing.
    QQuickItem *spinner = w.find("heroSpinner");
    QVERIFY(spinner && spinner->isVisible());
    QVERIFY(!spinner->property("turning").toBool());
}

// Pictures are fetched as the dashboard scrolls towards them, and kept once fetched; the
// hero's small thumbnail is drawn at the hero's width but decoded at its own size.
void TestHomeView::picturesLoadAsTheyComeIntoReach()
{
    Window w;
    // The fan photos answer last, so their section takes its place below the first screenful
    // at once. (One that answers first sits in reach until the sections above it arrive.)
    QVERIFY(w.openHolding("photos.php"));
    w.window()->resize(1400, 900);
    QTRY_VERIFY(w.find("trendingSection") && w.find("topicsSection"));
    QTRY_COMPARE(w.site.heldCount(), 1);
    w.site.releaseHeld();
    QTRY_VERIFY(!w.model()->isLoading());
    QTRY_VERIFY(w.find("photoThumbnail"));
    QVERIFY(w.frame()); // which places the section

    const auto fanPhotoRequests = [&w] {
        qsizetype n = 0;
        for (const RecordedRequest &r : w.site.requests())
            n += r.path.startsWith(QLatin1String("/uploads/fan-photos/"));
        return n;
    };
    const auto photoSources = [&w] {
        QStringList sources;
        for (QQuickItem *photo : w.findAll("photoThumbnail"))
            sources << photo->childItems().value(0)->property("source").toUrl().toString();
        return sources;
    };
    QVERIFY(!photoSources().isEmpty());
    QCOMPARE(photoSources().filter(QRegularExpression(".+")), QStringList());
    QCOMPARE(fanPhotoRequests(), 0);
    // The first row of recent episodes is in view: its pictures are there.
    QQuickItem *firstCard = w.find("recentEpisodeCard");
    QVERIFY(firstCard->mapToScene(QPointF(0, firstCard->height())).y() < w.window()->height());
    QVERIFY2(!firstCard->property("thumbnail").toUrl().isEmpty(), "a picture in view is not fetched");

    QQuickItem *hero = w.find("heroImage");
    QTRY_COMPARE(hero->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(hero->implicitWidth(), 320.0);            // the sample site's picture
    // Fitted: a 16:9 picture fills the hero's box, to the pixel.
    QVERIFY2(qAbs(hero->width() - hero->parentItem()->width()) < 1,
             qPrintable(QString::number(hero->width())));
    QVERIFY(hero->height() <= hero->parentItem()->height());

    QQuickItem *dashboard = w.find("homeDashboard");
    QVERIFY(dashboard);
    dashboard->setProperty("contentY", dashboard->property("contentHeight").toReal() - dashboard->height());
    QTRY_VERIFY(fanPhotoRequests() > 0);
    QVERIFY(!photoSources().contains(QString()));
    dashboard->setProperty("contentY", 0);
    QVERIFY(w.frame());
    QVERIFY(!photoSources().contains(QString()));
}

void TestHomeView::continueWatchingOpensAndClears()
{
    Window w;
    QVERIFY(w.show());
    WatchHistoryStore *history = w.app->watchHistory();
    history->record(watched("vid-gone", "A special no longer listed"), 0.5);
    history->record(watched("vid003", "Episode 28: Cinder Choir"), 0.2);
    QTRY_VERIFY(w.find("continueWatchingSection"));

    // Newest first: the second tile is the entry the feed does not hold, opened from itself.
    QList<QQuickItem *> tiles = w.findAll("continueWatchingTile");
    QCOMPARE(tiles.size(), 2);
    std::sort(tiles.begin(), tiles.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
    QVERIFY(nameOf(tiles[1]).contains("A special no longer listed"));
    // Half watched: a bar over half the picture.
    const auto bars = tiles[1]->findChildren<QQuickItem *>("progressBar");
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0]->width(), 90.0);
    w.click(tiles[1]);
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    QCOMPARE(w.content()->selectedVideoId(), std::optional<QString>("vid-gone"));

    w.content()->closeVideo();
    QTRY_VERIFY(w.find("continueWatchingSection"));
    QVERIFY(!w.tabTo("Clear Continue Watching").isEmpty());
    w.key(Qt::Key_Space);
    QTRY_VERIFY(!w.find("continueWatchingSection"));
    QVERIFY(history->entries().isEmpty());
}

void TestHomeView::recentCardCopiesItsLink()
{
    Window w;
    QVERIFY(w.show());
    QGuiApplication::clipboard()->setText("something else");
    QVERIFY(!w.tabTo("View All Episodes").isEmpty());
    w.key(Qt::Key_Tab); // the first recent card, the feed's second episode
    QVERIFY(nameOf(w.focused()).startsWith("Episode 29: Velvet Static"));
    w.key(Qt::Key_Menu);
    QTRY_VERIFY(w.find("recentEpisodeMenu"));
    QTRY_VERIFY(w.find("copyLinkItem"));
    QVERIFY(!w.find("openInBrowserItem")); // the card's menu holds "Copy Link" alone
    w.click(w.find("copyLinkItem"));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), w.site.baseUrl().toString() + "/p/vid002");

    // From the keyboard too: Down reaches "Copy Link" alone, and Return on the entry the menu
    // opens on copies; nothing goes to the browser.
    OpenedLinks browser;
    QGuiApplication::clipboard()->setText("something else");
    QTRY_VERIFY(!w.find("recentEpisodeMenu"));
    QVERIFY(nameOf(w.focused()).startsWith("Episode 29: Velvet Static"));
    w.key(Qt::Key_Menu);
    QTRY_VERIFY(w.find("recentEpisodeMenu"));
    QCOMPARE(MenuWalk::reachable(w.window()).join(", "), "Copy Link");
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(!w.find("recentEpisodeMenu"));
    w.key(Qt::Key_Menu);
    QTRY_VERIFY(w.find("recentEpisodeMenu"));
    MenuWalk::choose(w.window(), 0);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), w.site.baseUrl().toString() + "/p/vid002");
    QVERIFY(browser.links.isEmpty());

    // A click opens the card's own episode.
    QTRY_VERIFY(!w.find("recentEpisodeMenu"));
    w.click(w.find("recentEpisodeCard"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    QCOMPARE(w.content()->selectedVideoId(), std::optional<QString>("vid002"));
}

void TestHomeView::viewAllSwitchesTabs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::newRow("recent episodes") << "View All Episodes" << int(SidebarTab::episodes);
    QTest::newRow("forum topics") << "View All Topics" << int(SidebarTab::vazavar);
    QTest::newRow("fan photos") << "View All Fan Photos" << int(SidebarTab::photos);
}

void TestHomeView::viewAllSwitchesTabs()
{
    QFETCH(QString, button);
    QFETCH(int, tab);
    Window w;
    QVERIFY(w.show());
    QVERIFY(!w.tabTo(button).isEmpty());
    w.key(Qt::Key_Space);
    QTRY_COMPARE(w.content()->selectedTab(), tab);
    QTRY_VERIFY(!w.find("homeView"));
}

void TestHomeView::featurePageKeepsTheLoadGoing()
{
    Window w;
    // The topics feed answers only once the concert guide is open.
    QVERIFY(w.openHolding("vazavar/topics.php"));
    QTRY_VERIFY(w.find("homeHero"));
    QVERIFY(w.model()->isLoading());
    QVERIFY(!w.find("topicsSection"));

    QVERIFY(!w.tabTo("Monthly Concert Guide").isEmpty());
    w.key(Qt::Key_Space);
    QTRY_VERIFY(w.find("concertGuideView"));
    QVERIFY(!w.find("homeDashboard"));
    QCOMPARE(w.content()->selectedTab(), int(SidebarTab::home));
    QTRY_COMPARE(w.site.heldCount(), 1);
    w.site.releaseHeld();
    QTRY_VERIFY(!w.model()->isLoading());

    // "Back to Home": the dashboard as the load left it, the focus back on the card.
    QTRY_VERIFY(w.find("backToHomeButton"));
    w.click(w.find("backToHomeButton"));
    QTRY_VERIFY(w.find("homeDashboard"));
    QVERIFY(!w.find("concertGuideView"));
    QVERIFY(w.find("topicsSection"));
    QVERIFY(nameOf(w.find("topicRow")).contains("Which episode had the heaviest riff?"));
    QCOMPARE(w.site.requestCount("GET", "/api/videos.php"), 1); // nothing was loaded again

    // The other card shows the releases page the same way, from the keyboard both ways.
    QVERIFY(!w.tabTo("New Rock & Metal Releases").isEmpty());
    w.key(Qt::Key_Return);
    QTRY_VERIFY(w.find("newReleasesView"));
    QVERIFY(!w.tabTo("Back to Home").isEmpty());
    w.key(Qt::Key_Space);
    QTRY_VERIFY(w.find("homeDashboard"));
    QCOMPARE(nameOf(w.focused()), QStringLiteral("New Rock & Metal Releases"));
}

void TestHomeView::errorRetriesToTheDashboard()
{
    Window w;
    w.site.queueReply("GET", "/api/videos.php", FakeReply::json(R"({"error":"Database unavailable"})", 503));
    w.app->watchHistory()->clear();
    QVERIFY(w.open());
    w.auth.report(std::nullopt);
    QTRY_VERIFY(w.find("retryButton"));
    QCOMPARE(w.find("homeErrorMessage")->property("text").toString(), QStringLiteral("Server error (503)"));
    QVERIFY(!w.find("homeDashboard"));

    QVERIFY(!w.tabTo("Retry").isEmpty());
    w.key(Qt::Key_Space);
    QTRY_VERIFY(w.find("homeHero"));
    QVERIFY(!w.find("retryButton"));
}

// Thousands of trending episodes and fan photos: their strips make the items near their view
// only, and scroll sideways to the others.
void TestHomeView::longStripsBuildOnlyWhatIsInSight()
{
    constexpr int kLong = 3000;
    QJsonArray trending, photos;
    for (int i = 0; i < kLong; ++i) {
        trending.append(QJsonObject{{"id", QStringLiteral("long%1").arg(i)},
                                    {"title", QStringLiteral("Trending %1").arg(i)},
                                    {"fires", i}});
        photos.append(QJsonObject{{"id", 9000 + i},
                                  {"uid", "sample-member-2"},
                                  {"thumbUrl", QStringLiteral("/uploads/fan-photos/long%1.jpg").arg(i)}});
    }
    Window w;
    w.site.setReply(
        "GET", "/api/trending.php",
        FakeReply::json(QJsonDocument(QJsonObject{{"episodes", trending}}).toJson(QJsonDocument::Compact)));
    w.site.setReply(
        "GET", "/api/photos.php",
        FakeReply::json(QJsonDocument(QJsonObject{{"photos", photos}}).toJson(QJsonDocument::Compact)));
    QVERIFY(w.show());
    QTRY_VERIFY(w.find("trendingItem") && w.find("photoThumbnail"));
    // A stripful or two of each, of 3,000.
    const auto bounded = [&] {
        return w.findAll("trendingItem").size() < 60 && w.findAll("photoThumbnail").size() < 60;
    };
    QVERIFY2(bounded(), qPrintable(QString::number(w.findAll("trendingItem").size())));

    // Scrolled to its end, a strip shows the last items.
    QQuickItem *strip = w.find("trendingItem")->parentItem()->parentItem();
    strip->setProperty("contentX", strip->property("contentWidth").toReal() - strip->width());
    const auto lastShown = [&] {
        const QList<QQuickItem *> items = w.findAll("trendingItem");
        return std::any_of(items.begin(), items.end(), [](QQuickItem *item) {
            return item->property("title").toString() == "Trending 2999";
        });
    };
    QTRY_VERIFY(lastShown());
    QVERIFY(bounded());
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestHomeView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_homeview.moc"
