// The Bands, Guests, Concerts and New Releases tabs in the app's window against the sample site:
// from a filtered directory to the band and guest routes, with the pointer and the keyboard,
// and the site pages cleaned up after every finished navigation.
#include "AuthStore.h"
#include "FakeSite.h"
#include "FocusWalk.h"
#include "MainWindowFixture.h"
#include "Quiet.h"
#include "SampleSite.h"
#include "SitePageModel.h"
#include "VelmoraApp.h"
#include "ViewWalk.h"
#include "WebViewTests.h"

#include <QAccessible>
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

struct Window : MainWindowFixture
{
    bool show()
    {
        if (!open())
            return false;
        auth.report(std::nullopt);
        window()->resize(1400, 900);
        return true;
    }
    ContentViewModel *content() const { return app->content(); }
    // A property of the first visible item of that name; invalid while there is none.
    QVariant read(const QString &name, const char *property) const
    {
        QQuickItem *item = find(name);
        return item ? item->property(property) : QVariant();
    }
    // Scrolls the band page until `item` is in view.
    void reveal(QQuickItem *item) { revealIn("bandPage", item); }
    void revealIn(const QString &pageName, QQuickItem *item)
    {
        QQuickItem *page = find(pageName);
        auto *content = page->property("contentItem").value<QQuickItem *>();
        // Once the pictures above it have loaded, so it stays where it is.
        QTRY_VERIFY(loaded());
        page->setProperty("contentY", std::max(0.0, item->mapToItem(content, QPointF()).y() - 100));
        QVERIFY(frame());
    }
    void type(const QString &text) { ViewWalk::type(window(), text); }
    void click(QQuickItem *target, QPointF at = {})
    {
        ViewWalk::click(target, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Tab until an item named `name` (or inside it) has the focus; the accessible names of
    // everything focused on the way, or nothing when it is never reached.
    QStringList tabTo(const QString &name, int limit = 40)
    {
        return ViewWalk::tabTo(window(), name, ViewWalk::Stop::InsideItemNamed, limit);
    }
    // What `script` gives back in the shown site page.
    QVariant evaluate(QQuickItem *web, const QString &script) { return WebViewTests::evaluate(web, script); }
};

// The cleanup's effects, as the page reports them.
const QString cleanupState =
    QStringLiteral("JSON.stringify({header: getComputedStyle(document.querySelector('header')).display,"
                   " nav: getComputedStyle(document.querySelector('nav')).display,"
                   " footer: getComputedStyle(document.querySelector('footer')).display,"
                   " main: getComputedStyle(document.querySelector('main')).display,"
                   " background: document.body.style.background, paddingTop: document.body.style.paddingTop,"
                   " title: document.querySelector('h2').textContent})");

// A site page whose links lead out of the web (a scheme of some other program, mail, a network
// share) and one that leads to the page's second half on the site.
FakeReply pageLeadingOut(const RecordedRequest &r)
{
    const bool second = r.query.contains("more");
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Concerts</title>"
                       "<style>a{display:block;margin:8px;padding:8px}</style></head><body><h2>%1</h2>"
                       "<a id=\"custom\" href=\"mycustom://x\">Tickets in the app</a>"
                       "<a id=\"mail\" href=\"mailto:tickets@example.com\">Mail the venue</a>"
                       "<a id=\"share\" href=\"smb://files.example/posters\">Posters</a>"
                       "<a id=\"more\" href=\"/concerts?more=1\">More</a></body></html>");
    return FakeReply{200, page.arg(second ? "More concerts" : "Concerts").toUtf8()}.withHeader(
        "Content-Type", "text/html; charset=utf-8");
}

using ViewWalk::findAll;
using ViewWalk::nameOf;

// The comment row whose body is `body`, or null.
QQuickItem *commentRow(QQuickItem *section, const QString &body)
{
    for (QQuickItem *row : findAll(section, "pageCommentRow"))
        if (row->property("body").toString() == body)
            return row;
    return nullptr;
}

} // namespace

class TestMusicTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void bandsFilteredToABand();
    void bandsWithTheKeyboard();
    void guestsFilteredToAGuest();
    void concertGuideIsCleanedAndLeadsHome();
    void sitePageFollowsOnlyWebLinks();
    void bandPageFollowEpisodeAndRelatedBand();
    void guestPageCoGuestEpisodeAndProfile();
    void bandPageCommentReplyAndDelete();
    void longEpisodeListBuildsOnlyWhatIsInSight();
};

void TestMusicTabs::initTestCase()
{
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestMusicTabs::bandsFilteredToABand()
{
    Window w;
    QVERIFY(w.show());
    w.content()->setSelectedTab(SidebarTab::bands);
    QTRY_VERIFY(w.find("bandCard"));
    QQuickItem *grid = w.find("bandGrid");
    QTRY_COMPARE(grid->property("count").toInt(), 12);
    // A-Z unless another order is chosen.
    QTRY_COMPARE(w.find("bandCard")->property("name").toString(), "Cinder Choir");
    QVERIFY(!w.find("resultRow"));

    w.click(w.find("searchField"));
    w.type("iron");
    w.clock.advance(400);
    QTRY_COMPARE(grid->property("count").toInt(), 1);
    QTRY_VERIFY(w.find("resultRow"));
    QCOMPARE(w.find("bandCard")->property("name").toString(), "Iron Fog");

    w.click(w.find("bandCard"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Band);
    QCOMPARE(w.content()->selectedBandSlug(), std::optional<QString>("iron-fog"));
}

void TestMusicTabs::bandsWithTheKeyboard()
{
    Window w;
    QVERIFY(w.show());
    w.content()->setSelectedTab(SidebarTab::bands);
    QTRY_VERIFY(w.find("bandCard"));
    QTRY_COMPARE(w.find("bandGrid")->property("count").toInt(), 12);

    // Every control on the way has a name; the genre menu opens and chooses from the keyboard.
    const QStringList passed = w.tabTo("genreMenu");
    QVERIFY2(!passed.isEmpty(), "the genre menu is never reached");
    QVERIFY2(!passed.contains(QString()), qPrintable(passed.join(" | ")));
    QVERIFY(passed.contains("Search bands"));
    QVERIFY(passed.contains("Most Episodes"));
    QTest::keyClick(w.window(), Qt::Key_Space);
    QTRY_VERIFY(w.find("genreMenuPopup"));
    QTest::keyClick(w.window(), Qt::Key_Down); // "Alternative Rock"
    QTest::keyClick(w.window(), Qt::Key_Down); // "Blues Rock"
    QTest::keyClick(w.window(), Qt::Key_Return);
    QTRY_COMPARE(w.site.requests("GET", "/api/bands.php").last().query.value("genre"), "Blues Rock");
    QTRY_VERIFY(w.find("clearFiltersButton")); // the sample site has no blues rock band
    QTRY_VERIFY(w.find("genreFilterChip") == nullptr);

    // Tab on to "Clear Filters", then into the grid, and open a band with Return.
    QVERIFY(!w.tabTo("clearFiltersButton").isEmpty());
    QTest::keyClick(w.window(), Qt::Key_Space);
    QTRY_COMPARE(w.read("bandGrid", "count"), QVariant(12));
    QVERIFY(!w.tabTo("bandGrid").isEmpty());
    QTest::keyClick(w.window(), Qt::Key_Right);
    QTest::keyClick(w.window(), Qt::Key_Return);
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Band);
    QCOMPARE(w.content()->selectedBandSlug(), std::optional<QString>("glass-anvil"));
}

void TestMusicTabs::guestsFilteredToAGuest()
{
    Window w;
    QVERIFY(w.show());
    w.content()->setSelectedTab(SidebarTab::guests);
    QTRY_VERIFY(w.find("guestList"));
    QQuickItem *list = w.find("guestList");
    QTRY_COMPARE(list->property("count").toInt(), 8);

    w.click(w.find("searchField"));
    w.type("PEP");
    QTRY_COMPARE(list->property("count").toInt(), 1);
    QCOMPARE(w.site.requests("GET", "/api/guests.php").size(), 1);

    // From the keyboard: into the list, then Return on the one row.
    QVERIFY(!w.tabTo("guestList").isEmpty());
    QTest::keyClick(w.window(), Qt::Key_Return);
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Guest);
    QCOMPARE(w.content()->selectedGuestSlug(), std::optional<QString>("pepper"));
}

void TestMusicTabs::concertGuideIsCleanedAndLeadsHome()
{
    Window w;
    QVERIFY(w.show());
    w.content()->setSelectedTab(SidebarTab::concerts);
    QTRY_VERIFY(w.find("sitePageWebView"));
    QQuickItem *web = w.find("sitePageWebView");
    QTRY_VERIFY_WITH_TIMEOUT(
        !web->property("loading").toBool() && w.site.requestCount("GET", "/concerts") == 1, 30000);
    const auto state = [&] {
        return QJsonDocument::fromJson(w.evaluate(web, cleanupState).toString().toUtf8()).object();
    };
    QTRY_COMPARE_WITH_TIMEOUT(state().value("header").toString(), "none", 30000);
    QJsonObject s = state();
    QCOMPARE(s.value("nav").toString(), "none");
    QCOMPARE(s.value("footer").toString(), "none");
    QCOMPARE(s.value("main").toString(), "block");
    QCOMPARE(s.value("background").toString(), "rgb(17, 17, 17)");
    QCOMPARE(s.value("paddingTop").toString(), "0px");

    // A link inside the view loads there and is cleaned too; so is another host's page.
    for (const char *link : {"more", "elsewhere"}) {
        w.evaluate(web, QStringLiteral("document.getElementById('%1').click(); true").arg(link));
        // One reading of the page a try: while it navigates, a reading can wait seconds for
        // an answer that the unloading page never gives.
        const auto arrived = [&] {
            const QJsonObject now = state();
            return now.value("header").toString() == "none" &&
                   now.value("title").toString() != s.value("title").toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 60000);
        s = state();
    }
    QVERIFY(web->property("url").toUrl().host() == "localhost");
    QCOMPARE(w.site.requestCount("GET", "/concerts"), 3);

    // A link that asks for a new window opens nothing.
    w.evaluate(web, QStringLiteral("window.open('/new-releases'); true"));
    Quiet::watch();
    QCOMPARE(w.site.requestCount("GET", "/new-releases"), 0);

    QQuickItem *back = w.find("backToHomeButton");
    QVERIFY(back);
    QCOMPARE(QAccessible::queryAccessibleInterface(back)->text(QAccessible::Name), "Back to Home");
    w.click(back);
    QTRY_COMPARE(w.content()->selectedTab(), int(SidebarTab::home));
}

void TestMusicTabs::sitePageFollowsOnlyWebLinks()
{
    WebViewTests::DesktopLaunches launches({"mycustom", "mailto", "smb", "http", "https"});
    Window w;
    w.site.setHandler("GET", "/concerts", pageLeadingOut);
    QVERIFY(w.show());
    w.content()->setSelectedTab(SidebarTab::concerts);
    QTRY_VERIFY(w.find("sitePageWebView"));
    QQuickItem *web = w.find("sitePageWebView");
    QTRY_VERIFY_WITH_TIMEOUT(
        !web->property("loading").toBool() && w.site.requestCount("GET", "/concerts") == 1, 30000);
    const QUrl page = web->property("url").toUrl();

    // Clicks on links of other schemes hand nothing to the desktop and leave the page.
    for (const char *link : {"custom", "mail", "share"}) {
        QVERIFY2(WebViewTests::clickElement(web, link), link);
        QCOMPARE(web->property("url").toUrl(), page);
    }
    // A link of the site still loads in the view, after every click before it was decided.
    QVERIFY(WebViewTests::clickElement(web, "more"));
    QTRY_COMPARE_WITH_TIMEOUT(web->property("url").toUrl().query(), "more=1", 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!web->property("loading").toBool(), 30000);
    QCOMPARE(launches.urls(), QStringList());
}

void TestMusicTabs::bandPageFollowEpisodeAndRelatedBand()
{
    Window w;
    QVERIFY(w.show());
    w.auth.report(HostedAuthUser{SampleSite::memberUid(), "Mara Stone", "mara@example.com", {}});
    QTRY_VERIFY(w.app->authStore()->isSignedIn());
    w.content()->setSelectedTab(SidebarTab::bands);
    QTRY_VERIFY(w.find("bandCard"));
    w.click(w.find("searchField"));
    w.type("velvet");
    w.clock.advance(400);
    QTRY_COMPARE(w.read("bandGrid", "count"), QVariant(1));
    w.click(w.find("bandCard"));
    QTRY_COMPARE(w.read("bandName", "text"), QVariant("Velvet Static"));

    // Follow: at once on screen, then as the site answers.
    QQuickItem *follow = w.find("followButton");
    QTRY_VERIFY(follow->isEnabled());
    // After the button's own status load: the later of the two would set the state.
    QTRY_COMPARE(w.site.requestCount("GET", "/api/bands/follow.php"), 1);
    QTRY_COMPARE(follow->property("model").value<QObject *>()->property("followerCountText"),
                 QVariant("(37)"));
    w.click(follow);
    QTRY_COMPARE(follow->property("text").toString(), "Following");
    QTRY_COMPARE(w.site.requestCount("POST", "/api/bands/follow.php"), 1);
    QTRY_VERIFY(follow->isEnabled());
    QCOMPARE(follow->property("text").toString(), "Following");

    // An episode opens the player; its back returns to the band.
    QTRY_VERIFY(w.find("episodeTile"));
    w.reveal(w.find("episodeTile"));
    w.click(w.find("episodeTile"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    w.content()->closeVideo();
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Band);
    QCOMPARE(w.content()->selectedBandSlug(), std::optional<QString>("velvet-static"));

    // A related band replaces the slug on the same page; "Back" leaves it.
    QTRY_VERIFY(w.find("relatedBandCard"));
    QPointer<QQuickItem> page = w.find("bandPage");
    w.reveal(w.find("relatedBandCard"));
    w.click(w.find("relatedBandCard"));
    QTRY_COMPARE(w.content()->selectedBandSlug(), std::optional<QString>("iron-fog"));
    QTRY_COMPARE(w.read("bandName", "text"), QVariant("Iron Fog"));
    QCOMPARE(w.find("bandPage"), page.data());
    w.click(w.find("bandBackButton"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::TabScreen);
    QCOMPARE(w.content()->selectedTab(), int(SidebarTab::bands));
}

void TestMusicTabs::guestPageCoGuestEpisodeAndProfile()
{
    Window w;
    QVERIFY(w.show());
    w.content()->setSelectedTab(SidebarTab::guests);
    QTRY_VERIFY(w.find("guestList"));
    w.click(w.find("searchField"));
    w.type("dana");
    QTRY_COMPARE(w.read("guestList", "count"), QVariant(1));
    QVERIFY(!w.tabTo("guestList").isEmpty());
    QTest::keyClick(w.window(), Qt::Key_Return);
    QTRY_COMPARE(w.read("guestName", "text"), QVariant("Dana Reyes"));
    // The guest's comments, by the guest's id: the orphan shows nowhere.
    QTRY_COMPARE(findAll(w.find("guestPageComments"), "pageCommentRow").size(), 3);
    const RecordedRequest comments = w.site.requests("GET", "/api/page-comments.php").constLast();
    QCOMPARE(comments.query.value("page_type"), "guest");
    QCOMPARE(comments.query.value("page_id"), "201");

    // "View Profile" opens the linked member; the member's back returns to this page.
    QPointer<QQuickItem> page = w.find("guestPage");
    QTRY_VERIFY(w.loaded()); // the pictures have come, the header stays put
    w.click(w.find("viewProfileButton"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::UserProfile);
    QCOMPARE(w.content()->selectedUserUID(), std::optional<QString>("uid-dana-reyes"));
    w.content()->closeUser();
    QTRY_COMPARE(w.read("guestName", "text"), QVariant("Dana Reyes"));

    // A co-guest replaces the slug on the same page; one of its episodes opens the player.
    page = w.find("guestPage");
    QTRY_VERIFY(w.find("coGuestChip"));
    w.revealIn("guestPage", w.find("coGuestChip"));
    const QString coGuest = w.find("coGuestChip")->property("text").toString();
    w.click(w.find("coGuestChip"));
    QTRY_COMPARE(w.read("guestName", "text"), QVariant(coGuest));
    QCOMPARE(w.find("guestPage"), page.data());
    QTRY_VERIFY(w.find("episodeTile"));
    w.revealIn("guestPage", w.find("episodeTile"));
    w.click(w.find("episodeTile"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    w.content()->closeVideo();
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Guest);
    w.click(w.find("guestBackButton"));
    QTRY_COMPARE(w.content()->route(), ContentViewModel::TabScreen);
    QCOMPARE(w.content()->selectedTab(), int(SidebarTab::guests));
}

void TestMusicTabs::bandPageCommentReplyAndDelete()
{
    Window w;
    QVERIFY(w.show());
    w.auth.report(HostedAuthUser{SampleSite::memberUid(), "Mara Stone", "mara@example.com", {}});
    QTRY_VERIFY(w.app->authStore()->isSignedIn());
    w.content()->selectBand("velvet-static");
    QTRY_COMPARE(w.read("bandName", "text"), QVariant("Velvet Static"));
    QTRY_VERIFY(w.find("pageCommentRow"));
    QQuickItem *section = w.find("bandPageComments");
    const auto bodies = [&] {
        QStringList out;
        for (QQuickItem *row : findAll(section, "pageCommentRow"))
            out << (row->property("isReply").toBool() ? "> " : "") +
                       row->property("body").toString().left(12);
        return out;
    };
    // The sample page: replies under their comment (one listed before it), the reply to a
    // reply and the orphan nowhere; the site's count of every comment.
    QCOMPARE(bodies(), QStringList({"Saw them in ", "> Same show! T", "The new albu", "Which song s",
                                    "> Side B, seco"}));
    QCOMPARE(w.find("commentTotal")->property("text").toString(), "7");
    QCOMPARE(w.site.requests("GET", "/api/page-comments.php").constLast().query.value("page_id"), "102");

    // From the keyboard: the composer's field, where Return sends nothing, then its arrow.
    w.reveal(section);
    const QStringList passed = w.tabTo("topLevelComposer");
    QVERIFY2(!passed.isEmpty(), "the composer is never reached");
    QVERIFY2(!passed.contains(QString()), qPrintable(passed.join(" | ")));
    QCOMPARE(nameOf(w.window()->activeFocusItem()), "Write a comment...");
    w.type("Loud!");
    QTest::keyClick(w.window(), Qt::Key_Return);
    Quiet::watch();
    QCOMPARE(w.site.requestCount("POST", "/api/page-comments.php"), 0);
    QTest::keyClick(w.window(), Qt::Key_Tab);
    QCOMPARE(nameOf(w.window()->activeFocusItem()), "Send Comment");
    QTest::keyClick(w.window(), Qt::Key_Space);
    QTRY_VERIFY(commentRow(section, "Loud!"));
    const RecordedRequest posted = w.site.requests("POST", "/api/page-comments.php").constFirst();
    QCOMPARE(QJsonDocument::fromJson(posted.body).object(),
             QJsonObject({{"page_type", "band"}, {"page_id", 102}, {"body", "Loud!"}}));
    QCOMPARE(w.find("commentTotal")->property("text").toString(), "8");

    // A reply to it: "Reply" opens the composer under the comment, which posts with its id.
    QQuickItem *mine = commentRow(section, "Loud!");
    QQuickItem *reply = findAll(mine, "replyButton").value(0);
    QVERIFY(reply);
    QCOMPARE(nameOf(reply), "Reply to Mara Stone");
    w.reveal(mine);
    w.click(reply);
    QTRY_VERIFY(!findAll(mine, "replyComposer").isEmpty());
    QCOMPARE(reply->property("text").toString(), "Cancel");
    QQuickItem *field = findAll(findAll(mine, "replyComposer").value(0), "commentField").value(0);
    QCOMPARE(nameOf(field), "Write a reply...");
    w.click(field);
    w.type("Me too");
    w.click(findAll(mine, "sendCommentButton").value(0));
    QTRY_VERIFY(commentRow(section, "Me too"));
    QVERIFY(commentRow(section, "Me too")->property("isReply").toBool());
    const qint64 parentId =
        QJsonDocument::fromJson(w.site.requests("POST", "/api/page-comments.php").constLast().body)
            .object()
            .value("parent_id")
            .toInteger();
    QCOMPARE(double(parentId), commentRow(section, "Loud!")->property("commentId").toDouble());
    QVERIFY(findAll(section, "replyComposer").isEmpty());
    // Replies carry no "Reply"; the member's own carry "Delete".
    QQuickItem *myReply = commentRow(section, "Me too");
    QVERIFY(findAll(myReply, "replyButton").isEmpty());
    QQuickItem *remove = findAll(myReply, "deleteCommentButton").value(0);
    QVERIFY(remove);
    QCOMPARE(nameOf(remove), "Delete comment");
    QVERIFY(findAll(commentRow(section, "The new album grows on you after the third listen."),
                    "deleteCommentButton")
                .isEmpty());

    // Deleting the reply: gone at once, for good.
    const QString replyId = QString::number(myReply->property("commentId").toDouble(), 'f', 0);
    w.reveal(myReply);
    w.click(remove);
    QTRY_VERIFY(!commentRow(section, "Me too"));
    QTRY_COMPARE(w.site.requestCount("DELETE", "/api/page-comments.php"), 1);
    QCOMPARE(QJsonDocument::fromJson(w.site.requests("DELETE", "/api/page-comments.php").constFirst().body)
                 .object()
                 .value("id")
                 .toInteger(),
             replyId.toLongLong());
    QCOMPARE(w.find("commentTotal")->property("text").toString(), "8");
    QVERIFY(commentRow(section, "Loud!"));

    // Signed out, the composer gives way to "Sign in to comment" and the own "Delete" goes.
    w.auth.report(std::nullopt);
    QTRY_VERIFY(w.find("signInToComment"));
    QVERIFY(!w.find("topLevelComposer"));
    QVERIFY(findAll(section, "deleteCommentButton").isEmpty());
    QVERIFY(findAll(section, "replyButton").isEmpty());
}

// A guest with thousands of episodes: the page makes the tiles near its view only, and the
// keyboard walks the grid, each tile brought into sight.
void TestMusicTabs::longEpisodeListBuildsOnlyWhatIsInSight()
{
    constexpr int kLong = 3000;
    QFile file(QStringLiteral(VELMORA_SAMPLE_DIR "/api/guests.php.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject guest =
        QJsonDocument::fromJson(file.readAll()).object().value("guests").toArray().at(0).toObject();
    QCOMPARE(guest.value("slug").toString(), "dana-reyes");
    QJsonArray episodes;
    for (int i = 0; i < kLong; ++i)
        episodes.append(QJsonObject{{"id", QStringLiteral("long%1").arg(i)},
                                    {"title", QStringLiteral("Long list episode %1").arg(i)},
                                    {"viewCount", i},
                                    {"total_like_count", 1}});
    guest.insert("episodes", episodes);
    Window w;
    w.site.setReply(
        "GET", "/api/guests.php",
        FakeReply::json(QJsonDocument(QJsonObject{{"guest", guest}}).toJson(QJsonDocument::Compact)));
    QVERIFY(w.show());
    w.content()->selectGuest("dana-reyes");
    QTRY_COMPARE(w.read("guestName", "text"), QVariant("Dana Reyes"));
    QTRY_VERIFY(w.find("episodeTile"));
    QQuickItem *page = w.find("guestPage");
    // A screenful or two, of 3,000.
    const auto bounded = [&] { return findAll(page, "episodeTile").size() < 150; };
    QVERIFY2(bounded(), qPrintable(QString::number(findAll(page, "episodeTile").size())));

    // One stop for Tab, on the first tile; Down walks on, row by row.
    QVERIFY(!w.tabTo("episodeGrid").isEmpty());
    QCOMPARE(nameOf(w.window()->activeFocusItem()), "Long list episode 0");
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(w.window(), Qt::Key_Down);
        QVERIFY(FocusWalk::focusInView(w.window()));
    }
    QVERIFY(bounded());
    const QString reached = nameOf(w.window()->activeFocusItem());
    QVERIFY2(reached.mid(18).toInt() >= 40, qPrintable(reached));
    QTest::keyClick(w.window(), Qt::Key_Return);
    QTRY_COMPARE(w.content()->route(), ContentViewModel::Player);
    QCOMPARE(w.content()->selectedVideoId(), "long" + reached.mid(18));
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    WebViewTests::prepare(home);
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication app(argc, argv);
    TestMusicTabs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_musictabs.moc"
