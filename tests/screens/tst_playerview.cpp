// The episode page in the window, on the app object against the sample site: from a card of
// the grid to the page that plays the stand-in player, on to a related episode and the
// discussion, back to the grid, with the keyboard alone; and a sign-in after the player was the
// first to open the web engine.
#include "AuthStore.h"
#include "FakeSite.h"
#include "MainWindowFixture.h"
#include "MenuWalk.h"
#include "Quiet.h"
#include "TaskOutcome.h"
#include "VelmoraApp.h"
#include "ViewWalk.h"
#include "WebViewTests.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// The app's main window against the sample site.
struct Shown : MainWindowFixture
{
    bool show(QSize size = {})
    {
        if (!open())
            return false;
        auth.report(std::nullopt);
        if (size.isValid())
            window()->resize(size);
        return true;
    }
    // A member signed in, on the grid's second episode with its related episodes and bands,
    // the window active.
    bool showSecondEpisodeSignedIn(QSize size)
    {
        if (!show(size))
            return false;
        auth.report(HostedAuthUser{"uid-7", "Rock Fan", {}, {}});
        if (!QTest::qWaitFor([&] { return app->authStore()->isSignedIn(); }))
            return false;
        content()->setSelectedTab(SidebarTab::episodes);
        if (!QTest::qWaitFor([&] { return content()->currentEpisodeCount() > 1; }))
            return false;
        content()->selectVideo(content()->currentEpisodes().at(1));
        if (!QTest::qWaitFor([&] { return !items("relatedCard").isEmpty() && !items("bandChip").isEmpty(); }))
            return false;
        window()->requestActivate();
        return QTest::qWaitFor([&] { return window()->isActive(); });
    }
    QList<QQuickItem *> items(const QString &name)
    {
        return ViewWalk::findAll(window()->contentItem(), name);
    }
    QQuickItem *item(const QString &name) { return ViewWalk::find(window()->contentItem(), name); }
    void click(QQuickItem *target, QPointF at = {})
    {
        QVERIFY(frame()); // the layout of what was just shown
        ViewWalk::click(target, Qt::LeftButton, Qt::NoModifier, at);
    }
    int embedLoads(const QString &id) const
    {
        return site.requestCount("GET", QStringLiteral("/embed/") + id);
    }
    void type(const char *text) { ViewWalk::type(window(), QString::fromLatin1(text)); }
    ContentViewModel *content() const { return app->content(); }
    bool showsEpisode(const QString &id) const
    {
        return content()->route() == ContentViewModel::Player && content()->selectedVideoId() == id;
    }
    // Tab until `name` or an item inside it has the focus; the names of everything focused on
    // the way (none when it is never reached).
    QStringList tabTo(const QString &name, int limit = 40)
    {
        return ViewWalk::tabTo(window(), name, ViewWalk::Stop::InsideItemNamed, limit);
    }
};

// An embed page that tries to take over: a script that sends the whole view elsewhere as it
// loads and again whenever it is called, links of other schemes, a link to another page in its
// frame and one that would replace the player with a web page.
FakeReply embedTakingOver(const RecordedRequest &r)
{
    const QString site = QStringLiteral("http://") + QString::fromLatin1(r.header("Host"));
    const QString page = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Player</title>"
        "<style>body{margin:0;background:#1c1c1c}a{display:block;margin:6px;padding:6px;color:#c90}</style>"
        "</head><body><script>function leave() { top.location = \"%1/elsewhere\" } leave()</script>"
        "<a id=\"custom\" href=\"mycustom://x\">Open in the app</a>"
        "<a id=\"mail\" href=\"mailto:fan@example.com\">Mail us</a>"
        "<a id=\"share\" href=\"smb://files.example/videos\">Videos</a>"
        "<a id=\"inside\" href=\"%1/inside\">More videos</a>"
        "<a id=\"web\" href=\"%1/outside\" target=\"_top\">Watch on the platform</a></body></html>");
    return FakeReply{200, page.arg(site).toUtf8()}.withHeader("Content-Type", "text/html; charset=utf-8");
}

} // namespace

class TestPlayerView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void episodeFromTheGrid();
    void keyboardAlone();
    void searchOpensEachKindOfResult();
    void commentsWithTheKeyboard();
    void postKeepsThePlace();
    void signInAfterThePlayer();
    void playerKeepsToItsEmbedPage();
};

void TestPlayerView::initTestCase()
{
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestPlayerView::episodeFromTheGrid()
{
    Shown s;
    QVERIFY(s.show());
    s.content()->setSelectedTab(SidebarTab::episodes);
    QTRY_VERIFY(s.item("episodeGrid") && s.app->content()->currentEpisodeCount() > 0);
    QQuickItem *grid = s.item("episodeGrid");
    QVERIFY(s.frame());
    s.click(grid, {grid->property("leftMargin").toReal() + 60, grid->property("topMargin").toReal() + 60});

    // The page plays the stand-in player of the first episode.
    QTRY_VERIFY(s.showsEpisode("vid001"));
    QTRY_COMPARE(s.embedLoads("vid001"), 1);
    QCOMPARE(s.app->watchHistory()->entries().first().videoId, "vid001");
    QPointer<QQuickItem> page = s.item("playerPage");
    QVERIFY(page);

    // Choosing the shown episode again keeps its page and loads nothing.
    QTRY_VERIFY(!s.items("relatedCard").isEmpty());
    const int relatedLoads = s.site.requestCount("GET", "/api/related.php");
    s.content()->selectVideo(s.content()->currentEpisodes().first());
    Quiet::watch();
    QCOMPARE(s.item("playerPage"), page.data());
    QCOMPARE(s.site.requestCount("GET", "/api/related.php"), relatedLoads);

    // A related episode replaces the page; its player loads that episode.
    QQuickItem *list = s.item("playerPage");
    list->setProperty("contentY", list->property("originY").toReal() +
                                      list->property("contentHeight").toReal() - list->height());
    s.click(s.items("relatedCard").first());
    QTRY_VERIFY(s.showsEpisode("vid004"));
    QTRY_VERIFY(!page);
    QTRY_COMPARE(s.embedLoads("vid004"), 1);

    // Back returns to the grid.
    QTRY_VERIFY(s.item("backButton"));
    s.click(s.item("backButton"));
    QTRY_COMPARE(s.content()->route(), ContentViewModel::TabScreen);
    QTRY_VERIFY(s.item("episodeGrid"));

    // A band chip opens the band's page in place of the episode.
    s.content()->selectVideo(s.content()->currentEpisodes().first());
    // Both chips laid out, side by side.
    QTRY_VERIFY(s.items("bandChip").size() == 2 &&
                s.items("bandChip").first()->x() != s.items("bandChip").last()->x());
    QList<QQuickItem *> chips = s.items("bandChip");
    std::sort(chips.begin(), chips.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
    s.click(chips.first());
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Band);
    QCOMPARE(s.content()->selectedBandSlugText(), "iron-fog");
    s.content()->closeBand();

    // The first episode again: its discussion card opens the topic.
    s.content()->selectVideo(s.content()->currentEpisodes().first());
    QTRY_VERIFY(s.item("discussionCard"));
    s.click(s.item("discussionCard"));
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Topic);
    QCOMPARE(s.content()->selectedTopicId().value_or(0), 101);
}

// The Search tab in the running app: type, wait out the pause, and open an episode, a topic
// and the featured band from the results, from the keyboard and by clicks.
void TestPlayerView::searchOpensEachKindOfResult()
{
    Shown s;
    QVERIFY(s.show());
    s.window()->requestActivate();
    QTRY_VERIFY(s.window()->isActive());
    s.content()->setSelectedTab(SidebarTab::search);
    QTRY_VERIFY(s.item("searchField"));
    QCOMPARE(s.tabTo("searchField").last(), "Search");
    s.type("fog");
    Quiet::watch();
    QCOMPARE(s.site.requestCount("GET", "/api/search.php"), 0);
    s.clock.advance(400);
    QTRY_COMPARE(s.site.requestCount("GET", "/api/search.php"), 1);
    QCOMPARE(s.site.requests("GET", "/api/search.php").first().query.value("q"), "fog");
    QTRY_VERIFY(!s.items("searchEpisodeCard").isEmpty() && s.item("featuredBandCard")->isVisible());

    // An episode card from the keyboard.
    QVERIFY(!s.tabTo("searchEpisodeCard").isEmpty());
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Player);
    QCOMPARE(s.content()->selectedVideoId(), "vid001");
    s.content()->closeVideo();

    // The featured band by a click; the Search screen starts afresh when shown again.
    QTRY_VERIFY(s.item("searchField"));
    QCOMPARE(s.item("searchField")->property("text").toString(), "");
    s.click(s.item("searchField"));
    s.type("iron fog");
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_VERIFY(s.item("featuredBandCard") && s.item("featuredBandCard")->isVisible());
    s.click(s.item("featuredBandCard"), {8, 8});
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Band);
    QCOMPARE(s.content()->selectedBandSlugText(), "iron-fog");
    s.content()->closeBand();

    // A topic, on the Vaza Var tab.
    QTRY_VERIFY(s.item("searchField"));
    s.click(s.item("searchField"));
    s.type("riff");
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_VERIFY(!s.items("searchTopicRow").isEmpty());
    s.click(s.items("searchTopicRow").first());
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Topic);
    QCOMPARE(s.content()->selectedTopicId().value_or(0), 101);
}

void TestPlayerView::keyboardAlone()
{
    Shown s;
    QVERIFY(s.showSecondEpisodeSignedIn({1400, 760}));

    // From the page's first control to the related episodes: every control on the way has a
    // name, and the page scrolls to the one in focus.
    s.item("backButton")->forceActiveFocus(Qt::TabFocusReason);
    const QStringList passed = s.tabTo("relatedCard");
    QVERIFY2(!passed.isEmpty(), "no related card reached with Tab");
    for (const QString &name :
         QStringList{"Previous Episode", "Next Episode", "Add to Favorites", "Watch Later", "Copy Link",
                     "Share", "Liked, 17", "About: Velvet Static"})
        QVERIFY2(passed.contains(name), qPrintable(name + " not in: " + passed.join(", ")));
    QVERIFY2(!passed.contains(QString()), qPrintable(passed.join(", ")));
    QQuickItem *page = s.item("playerPage");
    QVERIFY(page->property("contentY").toReal() > page->property("originY").toReal());

    // Space opens the focused related episode; its page takes the focus on Back, and Return
    // leaves it.
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_VERIFY(s.content()->selectedVideoId() != "vid002");
    QTRY_COMPARE(s.window()->activeFocusItem()->objectName(), "backButton");
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_COMPARE(s.content()->route(), ContentViewModel::TabScreen);
}

void TestPlayerView::commentsWithTheKeyboard()
{
    Shown s;
    QVERIFY(s.showSecondEpisodeSignedIn({1400, 900}));
    QTRY_VERIFY_WITH_TIMEOUT(!s.items("commentRow").isEmpty(), 20000); // a busy machine may take its time
    QVERIFY(s.frame() && s.frame());

    // The sections filled in below the player while the page stayed at its top.
    QQuickItem *page = s.item("playerPage");
    QCOMPARE(page->property("contentY").toReal(), page->property("originY").toReal());

    // Tab reaches the composer; every control on the way has a name.
    s.item("backButton")->forceActiveFocus(Qt::TabFocusReason);
    QStringList passed = s.tabTo("commentField");
    QVERIFY2(!passed.isEmpty(), "the composer is not reached with Tab");
    QVERIFY2(!passed.contains(QString()), qPrintable(passed.join(", ")));
    QCOMPARE(passed.last(), "Add a comment");
    s.type("Loud and ");
    QTest::keyClick(s.window(), Qt::Key_Return); // a new line, not a send
    s.type("proud");
    QCOMPARE(s.site.requestCount("POST", "/api/post-comment.php"), 0);
    QTest::keyClick(s.window(), Qt::Key_Tab);
    QCOMPARE(s.window()->activeFocusItem()->objectName(), "sendCommentButton");
    QTest::keyClick(s.window(), Qt::Key_Space);
    // The reload shows the new comment first.
    QTRY_COMPARE(s.site.requestCount("POST", "/api/post-comment.php"), 1);
    QCOMPARE(QJsonDocument::fromJson(s.site.requests("POST", "/api/post-comment.php").first().body).object(),
             (QJsonObject{{"videoId", "vid002"}, {"body", "Loud and \nproud"}}));
    QTRY_VERIFY(s.item("commentField")->property("text").toString().isEmpty());
    QTRY_COMPARE(s.item("commentsHeading")->property("text").toString(), "Comments (6)");
    // The heading may count the new comment before the list has made its row.
    const auto rowMade = [&] {
        const QList<QQuickItem *> rows = s.items("commentRow");
        return std::any_of(rows.begin(), rows.end(), [](QQuickItem *row) {
            return ViewWalk::nameOf(row) == "Mara Stone: Loud and \nproud";
        });
    };
    QTRY_VERIFY(rowMade());
    QVERIFY(s.frame());

    // The new comment's row, its menu from the keyboard and a reaction.
    passed = s.tabTo("commentRow");
    QVERIFY2(!passed.isEmpty(), "no comment row reached with Tab");
    QCOMPARE(passed.last(), "Mara Stone: Loud and \nproud");
    QTest::keyClick(s.window(), Qt::Key_Menu);
    QTRY_COMPARE(s.items("reactionItem").size(), 4);
    QCOMPARE(MenuWalk::reachable(s.window()).join(", "),
             "Copy Text, 🔥 Fire, 🤘 Rock, 🤯 Mind Blown, 😂 Laugh");
    QTest::keyClick(s.window(), Qt::Key_Escape);
    QTRY_VERIFY(s.items("reactionItem").isEmpty());
    QTest::keyClick(s.window(), Qt::Key_Menu);
    QTRY_COMPARE(s.items("reactionItem").size(), 4);
    QTest::keyClick(s.window(), Qt::Key_Down);
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_COMPARE(s.site.requestCount("POST", "/api/video-comment-react.php"), 1);
    QCOMPARE(QJsonDocument::fromJson(s.site.requests("POST", "/api/video-comment-react.php").first().body)
                 .object()
                 .value("reaction"),
             "fire");

    // On to the first mirrored comment's thumbs-up, which the member likes already.
    passed = s.tabTo("commentLikeButton");
    QVERIFY2(!passed.isEmpty(), "no like button reached with Tab");
    QVERIFY2(!passed.contains(QString()), qPrintable(passed.join(", ")));
    QCOMPARE(passed.last(), "Liked, 33");
    // A mirrored comment's menu holds its text alone.
    QTest::keyClick(s.window(), Qt::Key_Menu);
    QTRY_VERIFY(s.item("copyCommentItem"));
    QCOMPARE(MenuWalk::reachable(s.window()).join(", "), "Copy Text");
    QTest::keyClick(s.window(), Qt::Key_Escape);
    QTRY_VERIFY(!s.item("copyCommentItem"));
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.site.requestCount("POST", "/api/like-external-comment.php"), 1);
    // Its reply count opens the thread.
    passed = s.tabTo("countButton");
    QCOMPARE(passed.value(passed.size() - 1), "3 replies");
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.site.requestCount("GET", "/api/episode-comment-replies.php"), 1);
    QVERIFY(page->property("contentY").toReal() > page->property("originY").toReal());
}

// A post and the reload that brings the new comment leave the page where the member had it:
// the composer where it was, the new comment under it.
void TestPlayerView::postKeepsThePlace()
{
    Shown s;
    QVERIFY(s.showSecondEpisodeSignedIn({1000, 600}));
    // The comments have come (their rows are made only as they come near the view).
    QTRY_COMPARE_WITH_TIMEOUT(s.item("commentsHeading")->property("text").toString(), "Comments (5)", 20000);
    QQuickItem *page = s.item("playerPage");
    s.item("backButton")->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(!s.tabTo("commentField").isEmpty());
    s.type("Loud");
    QTest::keyClick(s.window(), Qt::Key_Tab);
    QQuickItem *send = s.window()->activeFocusItem();
    QCOMPARE(send->objectName(), "sendCommentButton");
    QVERIFY(s.frame());
    const qreal postedAt = page->property("contentY").toReal();
    const qreal sendAt = send->mapToScene({0, 0}).y();
    QVERIFY(postedAt > page->property("originY").toReal());
    const int loads = s.site.requestCount("GET", "/api/get-site-comments.php");

    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.site.requestCount("GET", "/api/get-site-comments.php"), loads + 1);
    QTRY_COMPARE(s.item("commentsHeading")->property("text").toString(), "Comments (6)");
    QVERIFY(s.frame());
    QCOMPARE(page->property("contentY").toReal(), postedAt);
    QCOMPARE(send->mapToScene({0, 0}).y(), sendAt);
    const QStringList passed = s.tabTo("commentRow");
    QVERIFY(!passed.isEmpty());
    QCOMPARE(passed.last(), "Mara Stone: Loud");
}

void TestPlayerView::signInAfterThePlayer()
{
    // The engine knew the sign-in's callback scheme from its first call.
    QTest::failOnWarning(QRegularExpression("Too late to register scheme|Please register the custom scheme"));
    // The player opens the web engine first (when no earlier test has).
    Shown s;
    QVERIFY(s.show());
    s.content()->setSelectedTab(SidebarTab::episodes);
    QTRY_VERIFY(s.content()->currentEpisodeCount() > 0);
    s.content()->selectVideo(s.content()->currentEpisodes().first());
    QTRY_VERIFY(s.embedLoads("vid001") >= 1);

    // Then a sign-in through its window, against the fake providers: its callback still ends it.
    WebViewTests::BrowserSignIn signIn;
    QVERIFY(signIn.started);
    AuthStore &store = signIn.store;
    QTRY_VERIFY(!store.isLoading());
    const std::exception_ptr error = taskOutcome(store.signInWithGoogle());
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(store.isSignedIn());
}

void TestPlayerView::playerKeepsToItsEmbedPage()
{
    WebViewTests::DesktopLaunches launches({"mycustom", "mailto", "smb", "http", "https"});
    Shown s;
    s.site.setHandler("GET", "/embed/vid001", embedTakingOver);
    QVERIFY(s.show());
    s.content()->setSelectedTab(SidebarTab::episodes);
    QTRY_VERIFY(s.content()->currentEpisodeCount() > 0);
    s.content()->selectVideo(s.content()->currentEpisodes().first());
    QTRY_VERIFY(s.item("playerWebView"));
    QQuickItem *web = s.item("playerWebView");
    QTRY_COMPARE_WITH_TIMEOUT(s.embedLoads("vid001"), 1, 30000);
    const auto embedShown = [&] {
        return WebViewTests::evaluate(web, "document.querySelector('iframe').contentDocument"
                                           ".getElementById('web') !== null")
            .toBool();
    };
    QTRY_VERIFY_WITH_TIMEOUT(embedShown(), 30000);
    const QUrl page = web->property("url").toUrl();

    // Once loaded, the page tries again on its own, with no click: nothing opens.
    QCOMPARE(WebViewTests::evaluate(web, "document.querySelector('iframe').contentWindow.leave(); true"),
             QVariant(true));
    // Clicked, links of other schemes open nothing; web links open in the browser, not in the
    // player, whether they lead its frame or the whole view away.
    for (const char *link : {"custom", "mail", "share", "inside", "web"})
        QVERIFY2(WebViewTests::clickElement(web, link), link);
    const QString site = s.site.baseUrl().toString();
    QTRY_COMPARE_WITH_TIMEOUT(launches.urls(), QStringList({site + "/inside", site + "/outside"}), 30000);

    // The player still shows its embed page, loaded once.
    QCOMPARE(web->property("url").toUrl(), page);
    QVERIFY(embedShown());
    QCOMPARE(s.site.requestCount("GET", "/elsewhere"), 0);
    QCOMPARE(s.site.requestCount("GET", "/outside"), 0);
    QCOMPARE(s.site.requestCount("GET", "/inside"), 0);
    QCOMPARE(s.embedLoads("vid001"), 1);
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    WebViewTests::prepare(home);
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication app(argc, argv);
    TestPlayerView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playerview.moc"
