#include "FocusWalk.h"
#include "MainWindowFixture.h"
#include "Quiet.h"
#include "TaskRunner.h"
#include "UpdateFixtures.h"
#include "ViewWalk.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

QAccessibleInterface *accessible(QQuickItem *item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

using ViewWalk::isInside;
using ViewWalk::nameOf;

} // namespace

// The main window driven by the keyboard alone, as a screen reader sees it: focus and names are
// read from the item tree through the accessibility interface. A few pictures of the focus are
// saved beside the test, to be looked at.
class TestKeyboardNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void tabWalksTheWindowInOrder();
    void signedInFooterIsReachable();
    void filtersAreReachable();
    void cardsMoveWithArrowsAndOpen();
    void cardMenuOpensFromTheKeyboard_data();
    void cardMenuOpensFromTheKeyboard();
    void sheetsHoldTheFocus_data();
    void sheetsHoldTheFocus();
    void alertsHoldTheFocus_data();
    void alertsHoldTheFocus();
    void progressOverlayTakesEveryKey();
    void pressActionsAct_data();
    void pressActionsAct();
    void topicListIsReachable();
    void everyPageKeepsTheFocusInSight_data();
    void everyPageKeepsTheFocusInSight();
    void sidebarKeepsTheFocusedTabInSight();
    void menuClosedWithEscapeGivesTheFocusBack_data();
    void menuClosedWithEscapeGivesTheFocusBack();
    void siteTextOnButtonsAndMenusKeepsItsAmpersand();
    void bioEditorTabLeavesTheField();
    void profileSheetKeepsALongNameInside_data();
    void profileSheetKeepsALongNameInside();
    void lightboxTakesAndGivesBackTheFocus();
    void longSearchReplyBuildsOnlyWhatIsInSight();

private:
    // Opens the window with nobody signed in, the Episodes tab chosen and its grid loaded.
    bool openEpisodes();
    QQuickWindow *window() const { return m_f->window(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }
    void type(const char *text)
    {
        for (; *text; ++text)
            QTest::keyClick(window(), *text);
    }
    // Tabs until the focus is on an item of that accessible name (or object name, for the
    // cards, whose names are their episodes'); false after a whole round without it.
    bool tabTo(const QString &name);
    void save(const QString &name);
    bool signIn();

    QTemporaryDir m_config;
    std::unique_ptr<MainWindowFixture> m_f;
};

void TestKeyboardNavigation::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestKeyboardNavigation::init()
{
    // Any QML warning fails, except the sample site's pictures, which cannot load here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: (?!QML QQuickImage: ))")));
    m_f = std::make_unique<MainWindowFixture>();
    m_f->app->watchHistory()->clear(); // kept in the settings, which every test shares
}

void TestKeyboardNavigation::cleanup()
{
    m_f.reset();
}

bool TestKeyboardNavigation::openEpisodes()
{
    if (!m_f->open())
        return false;
    m_f->auth.report(std::nullopt);
    m_f->app->content()->setSelectedTab(SidebarTab::episodes);
    return QTest::qWaitFor(
        [&] { return m_f->app->content()->currentEpisodeCount() > 0 && m_f->find("episodeCard"); });
}

bool TestKeyboardNavigation::tabTo(const QString &name)
{
    return !ViewWalk::tabTo(window(), name, ViewWalk::Stop::ItemNamed, 80).isEmpty();
}

bool TestKeyboardNavigation::signIn()
{
    if (!m_f->open())
        return false;
    m_f->auth.report(HostedAuthUser{"sample-member-1", "Mara Stone", "mara@example.com", {}});
    return QTest::qWaitFor([&] { return m_f->app->authStore()->isSignedIn(); });
}

void TestKeyboardNavigation::save(const QString &name)
{
    // Once the hover and focus animations have ended.
    ViewWalk::settledGrab(window()).save(QCoreApplication::applicationDirPath() + "/keyboard-" + name +
                                         ".png");
}

void TestKeyboardNavigation::tabWalksTheWindowInOrder()
{
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    QTRY_VERIFY(m_f->find("googleButton"));

    // From start-up the first Tab lands on the first tab of the sidebar; Space chooses Episodes.
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Home"));
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Episodes"));
    save("sidebar-row");
    key(Qt::Key_Space);
    QCOMPARE(m_f->app->content()->selectedTab(), int(SidebarTab::episodes));
    QTRY_VERIFY(m_f->find("episodeCard"));
    QCOMPARE(nameOf(focused()), QStringLiteral("Episodes")); // choosing a tab keeps the focus

    // One whole round: every stop is named and has a role, in reading order.
    QStringList names;
    QQuickItem *start = focused();
    do {
        key(Qt::Key_Tab);
        QVERIFY(FocusWalk::focusInView(window()));
        QQuickItem *item = focused();
        QAccessibleInterface *iface = accessible(item);
        QVERIFY2(iface && !nameOf(item).isEmpty() && iface->role() != QAccessible::NoRole,
                 qPrintable(QString::fromLatin1(item->metaObject()->className())));
        names << nameOf(item);
    } while (focused() != start && names.size() < 80);
    QCOMPARE(focused(), start);

    const Video first = m_f->app->content()->currentEpisodes().constFirst();
    // Entering the grid puts the focus on its first card (named after its episode); the next
    // Tab leaves the grid.
    const QStringList expected{"Vaza Var",
                               "Search",
                               "Google",
                               "Facebook",
                               "Sign in with Apple",
                               "Search episodes",
                               "Recent",
                               "Most Viewed",
                               "Top Rated",
                               "All Years",
                               "2020",
                               first.title + ", ",
                               "Home"};
    qsizetype at = -1;
    for (const QString &name : expected) {
        qsizetype next = at + 1;
        while (next < names.size() &&
               !(name.endsWith(u' ') ? names[next].startsWith(name) : names[next] == name))
            ++next;
        QVERIFY2(next < names.size(), qPrintable(name + " missing or out of order in: " + names.join(" | ")));
        at = next;
    }
    QVERIFY(!names.contains(QStringLiteral("Clear Search"))); // only while there is text
}

void TestKeyboardNavigation::signedInFooterIsReachable()
{
    Video watched;
    watched.id = QStringLiteral("vid002");
    watched.title = QStringLiteral("Episode 29: Velvet Static");
    m_f->app->watchHistory()->record(watched, 0.6);
    QVERIFY(m_f->open());
    m_f->auth.report(HostedAuthUser{"uid-1", "Rock Fan", "fan@example.com", {}});
    QTRY_VERIFY(m_f->find("memberRow"));

    // After the last tab: the episode watched last, the member's row, "Sign Out".
    QVERIFY(tabTo(QStringLiteral("Search")));
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Continue Watching: Episode 29: Velvet Static"));
    save("continue-watching");
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Rock Fan"));
    save("member-row");
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Sign Out"));
    save("sign-out");
    key(Qt::Key_Return);
    QCOMPARE(m_f->auth.signOutCalls, 1);
}

void TestKeyboardNavigation::filtersAreReachable()
{
    QVERIFY(openEpisodes());
    QVERIFY(tabTo(QStringLiteral("Search episodes")));
    type("riff");
    QVERIFY(tabTo(QStringLiteral("Clear Search")));
    QCOMPARE(accessible(focused())->role(), QAccessible::Button);
    save("clear-search");
    key(Qt::Key_Space);
    auto *field = m_f->find("searchField");
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(!m_f->find("clearSearchButton"));

    // Choosing a sort adds a removable chip, named after what it removes.
    QVERIFY(tabTo(QStringLiteral("Top Rated")));
    key(Qt::Key_Return);
    QTRY_VERIFY(m_f->find("sortFilterChip"));
    QVERIFY(accessible(focused())->state().checked);
    QVERIFY(tabTo(QStringLiteral("Remove Top Rated")));
    save("removable-chip");
    key(Qt::Key_Space);
    QTRY_VERIFY(!m_f->find("sortFilterChip"));
}

void TestKeyboardNavigation::cardsMoveWithArrowsAndOpen()
{
    QVERIFY(openEpisodes());
    auto *grid = m_f->find("episodeGrid");
    QVERIFY(tabTo(QStringLiteral("episodeCard")));
    const QList<Video> episodes = m_f->app->content()->currentEpisodes();
    QVERIFY(nameOf(focused()).startsWith(episodes.at(0).title));
    QCOMPARE(accessible(focused())->role(), QAccessible::Button);
    save("card-focus");

    key(Qt::Key_Right);
    QVERIFY(nameOf(focused()).startsWith(episodes.at(1).title));
    const int columns = grid->property("columns").toInt();
    QVERIFY(columns > 1);
    key(Qt::Key_Down);
    QVERIFY(nameOf(focused()).startsWith(episodes.at(1 + columns).title));

    key(Qt::Key_Return);
    QTRY_COMPARE(m_f->app->content()->route(), ContentViewModel::Player);
    QCOMPARE(m_f->app->content()->selectedVideoId(), episodes.at(1 + columns).id);
    // The page that replaced the grid takes the focus on its first control.
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Back"));
    key(Qt::Key_Space);
    QTRY_COMPARE(m_f->app->content()->route(), ContentViewModel::TabScreen);
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Search episodes"));
}

void TestKeyboardNavigation::cardMenuOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestKeyboardNavigation::cardMenuOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(openEpisodes());
    QVERIFY(tabTo(QStringLiteral("episodeCard")));
    QQuickItem *card = focused();

    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(m_f->find("episodeMenu"));
    QQuickItem *menu = m_f->find("episodeMenu");
    QVERIFY(isInside(focused(), menu));
    QCOMPARE(nameOf(focused()), QStringLiteral("Open in Browser")); // its first entry, ready for Return
    if (key == Qt::Key_Menu)
        save("card-menu");

    this->key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find("episodeMenu"));
    QCOMPARE(focused(), card);
}

void TestKeyboardNavigation::sheetsHoldTheFocus_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("settings") << "settingsSheet";
    QTest::newRow("own profile") << "profileSheet";
}

void TestKeyboardNavigation::sheetsHoldTheFocus()
{
    QFETCH(QString, sheet);
    QVERIFY(m_f->open());
    const bool settings = sheet == u"settingsSheet";
    if (settings)
        m_f->auth.report(std::nullopt);
    else
        m_f->auth.report(HostedAuthUser{"uid-1", "Rock Fan", "fan@example.com", {}});
    // The member row opens the own profile.
    QVERIFY(tabTo(settings ? QStringLiteral("Episodes") : QStringLiteral("Rock Fan")));
    const QString before = nameOf(focused());
    if (settings)
        key(Qt::Key_Comma, Qt::ControlModifier);
    else
        key(Qt::Key_Return);
    QTRY_VERIFY(m_f->find(sheet));
    QQuickItem *popup = m_f->find(sheet);
    QTRY_VERIFY(isInside(focused(), popup));
    QCOMPARE(nameOf(focused()), settings ? QStringLiteral("Close") : QStringLiteral("Done"));
    QVERIFY(focused()->property("visualFocus").toBool()); // its ring shows from the start
    save(sheet);

    // Tab and Space never reach the window behind it.
    const int tab = m_f->app->content()->selectedTab();
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        QVERIFY2(isInside(focused(), popup), qPrintable(nameOf(focused())));
    }
    key(Qt::Key_Backtab);
    QVERIFY(isInside(focused(), popup));
    QCOMPARE(m_f->app->content()->selectedTab(), tab);

    key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find(sheet));
    QVERIFY(!m_f->app->showSettings() && !m_f->app->sidebar()->showProfile());
    QTRY_COMPARE(nameOf(focused()), before); // back where it was
}

void TestKeyboardNavigation::alertsHoldTheFocus_data()
{
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("focusedButton");
    QTest::newRow("update available") << "updateAvailableAlert"
                                      << "Install Now";
    QTest::newRow("update failed") << "updateFailedAlert"
                                   << "OK";
    QTest::newRow("sign-in error") << "signInErrorAlert"
                                   << "OK";
}

void TestKeyboardNavigation::alertsHoldTheFocus()
{
    QFETCH(QString, alert);
    QFETCH(QString, focusedButton);
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    QVERIFY(tabTo(QStringLiteral("Bands")));
    UpdateChecker *updater = m_f->app->updateChecker();
    if (alert == u"updateAvailableAlert")
        updater->setUpdateAvailable(true);
    else if (alert == u"updateFailedAlert")
        updater->setInstallError(QStringLiteral("The download failed."));
    else
        m_f->app->authStore()->setSignInError(QStringLiteral("invalidCredential"));
    QTRY_VERIFY(m_f->find(alert));
    QQuickItem *dialog = m_f->find(alert);
    QTRY_COMPARE(nameOf(focused()), focusedButton);
    QVERIFY(focused()->property("visualFocus").toBool());
    save(alert);
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        QVERIFY(isInside(focused(), dialog));
    }
    key(Qt::Key_Space); // presses the focused alert button, never a tab behind
    QCOMPARE(m_f->app->content()->selectedTab(), int(SidebarTab::home));
    if (m_f->find(alert))
        key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find(alert));
    // Escape and the buttons close it as the alert's own answer does.
    QVERIFY(!updater->updateAvailable());
    QVERIFY(!updater->installError());
    QVERIFY(m_f->app->authStore()->signInError().isEmpty());
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Bands"));
}

void TestKeyboardNavigation::progressOverlayTakesEveryKey()
{
    // An installed app that may be replaced, and a download the site holds back.
    UpdateFixtures::makeApp(m_f->dir.path(), QStringLiteral("old"),
                            m_f->dir.filePath(QStringLiteral("started")),
                            QStringLiteral(VELMORA_BUNDLE_IDENTIFIER), QStringLiteral("1.0.0"));
    m_f->site.setReply("GET", "/downloads/velmora.zip", FakeReply::json("missing", 404).held());
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    QVERIFY(tabTo(QStringLiteral("Bands")));

    auto install = startTask([](UpdateChecker *updater, QUrl url) -> QCoro::Task<bool> {
        co_await updater->installUpdate(url);
        co_return true;
    }(m_f->app->updateChecker(), m_f->site.baseUrl().resolved(QUrl("/downloads/velmora.zip"))));
    QTRY_VERIFY(m_f->find("updateProgressOverlay"));
    QQuickItem *overlay = m_f->find("updateProgressOverlay");
    QCOMPARE(focused(), overlay);
    QCOMPARE(nameOf(overlay), QStringLiteral("Downloading update..."));
    save("update-progress");
    for (Qt::Key k :
         {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down})
        key(k);
    QCOMPARE(focused(), overlay);
    QCOMPARE(m_f->app->content()->selectedTab(), int(SidebarTab::home));
    QVERIFY(m_f->find("updateProgressOverlay")); // nothing closes it

    // The menu's shortcuts still work over it.
    key(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(m_f->find("settingsSheet"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find("settingsSheet"));
    QTRY_COMPARE(focused(), overlay);

    // The download fails: the overlay goes and "Update Failed" takes the focus.
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.releaseHeld();
    QTRY_VERIFY(install->done);
    QTRY_VERIFY(m_f->find("updateFailedAlert"));
    QVERIFY(!m_f->find("updateProgressOverlay"));
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("OK"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find("updateFailedAlert"));
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Bands"));
}

void TestKeyboardNavigation::pressActionsAct_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("sidebar tab") << "Bands";
    QTest::newRow("episode card") << "episodeCard";
    QTest::newRow("continue watching") << "continueWatching";
    QTest::newRow("member row") << "memberRow";
    QTest::newRow("sign out") << "signOutButton";
    QTest::newRow("clear search") << "clearSearchButton";
    QTest::newRow("sort chip") << "Top Rated";
    QTest::newRow("removable chip") << "Remove Most Viewed";
}

// What a screen reader's "press" does: the same as a click.
void TestKeyboardNavigation::pressActionsAct()
{
    QFETCH(QString, target);
    Video watched;
    watched.id = QStringLiteral("vid002");
    watched.title = QStringLiteral("Last watched");
    m_f->app->watchHistory()->record(watched, 0.5);
    QVERIFY(openEpisodes());
    if (target == u"memberRow" || target == u"signOutButton") {
        m_f->auth.report(HostedAuthUser{"uid-1", "Rock Fan", {}, {}});
        QTRY_VERIFY(m_f->find(target));
    }
    if (target == u"clearSearchButton") {
        QVERIFY(tabTo(QStringLiteral("Search episodes")));
        type("riff");
    } else if (target.startsWith(u"Remove")) {
        QVERIFY(tabTo(QStringLiteral("Most Viewed")));
        key(Qt::Key_Space);
        QTRY_VERIFY(m_f->find("sortFilterChip"));
    }

    QQuickItem *item = m_f->find(target);
    if (!item) { // named, not an object name: find it by Tab
        QVERIFY(tabTo(target));
        item = focused();
    }
    QAccessibleInterface *iface = accessible(item);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    ContentViewModel *content = m_f->app->content();
    if (target == u"Bands")
        QCOMPARE(content->selectedTab(), int(SidebarTab::bands));
    else if (target == u"episodeCard")
        QTRY_COMPARE(content->route(), ContentViewModel::Player);
    else if (target == u"continueWatching")
        QTRY_COMPARE(content->selectedVideoId(), QStringLiteral("vid002"));
    else if (target == u"memberRow") {
        QTRY_VERIFY(m_f->find("profileSheet"));
        // The sheet makes its own model (the item found is its popup's; the popup owns it).
        QObject *sheet = m_f->find("profileSheet")->parent();
        QVERIFY(sheet && sheet->property("model").value<QObject *>());
    } else if (target == u"signOutButton")
        QCOMPARE(m_f->auth.signOutCalls, 1);
    else if (target == u"Top Rated")
        QTRY_VERIFY(m_f->find("sortFilterChip"));
    else if (target == u"clearSearchButton")
        QTRY_COMPARE(m_f->find("searchField")->property("text").toString(), QString());
    else
        QTRY_VERIFY(!m_f->find("sortFilterChip"));
}

void TestKeyboardNavigation::topicListIsReachable()
{
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    m_f->app->content()->setSelectedTab(SidebarTab::vazavar);
    QTRY_VERIFY(m_f->find("topicRow"));

    // Every stop of the screen is named, in reading order; the list is one stop.
    QVERIFY(tabTo(QStringLiteral("Search topics")));
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        key(Qt::Key_Tab);
        QVERIFY(FocusWalk::focusInView(window()));
        QAccessibleInterface *iface = accessible(focused());
        QVERIFY2(iface && iface->role() != QAccessible::NoRole, qPrintable(nameOf(focused())));
        names << nameOf(focused());
    }
    QCOMPARE(names.mid(0, 9), (QStringList{"Vaza Var", "Episodes", "Site Updates", "Recent", "New", "Popular",
                                           "Hot", "Active", "Hide Bots"}));
    QVERIFY2(names.at(9).startsWith("Which episode had the heaviest riff?, by Mara Stone"),
             qPrintable(names.at(9)));
    save("topic-row");

    // Arrows move between the rows; Return selects one; the menu key opens its share menu.
    key(Qt::Key_Down);
    QVERIFY(nameOf(focused()) != names.at(9));
    QCOMPARE(focused()->property("isSelected").toBool(), false);
    key(Qt::Key_Return);
    QTRY_VERIFY(focused()->property("isSelected").toBool());
    save("topic-selected");
    key(Qt::Key_Menu);
    QTRY_VERIFY(m_f->find("copyLinkItem") && m_f->find("copyLinkItem")->isVisible());
    key(Qt::Key_Escape);

    // The chips answer the keyboard: Return on "Hide Bots" flips it to "Show Bots".
    QVERIFY(tabTo(QStringLiteral("Hide Bots")));
    key(Qt::Key_Return);
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("Show Bots"));
}

void TestKeyboardNavigation::everyPageKeepsTheFocusInSight_data()
{
    QTest::addColumn<QString>("scroller");
    QTest::addColumn<QString>("ready");
    // Pages whose controls reach below the fold of the window as it opens.
    QTest::addColumn<bool>("longerThanTheWindow");
    QTest::newRow("band page") << "bandPage"
                               << "pageCommentRow" << true;
    QTest::newRow("guest page") << "guestPage"
                                << "pageCommentRow" << true;
    QTest::newRow("settings sheet") << "settingsScroll"
                                    << "unblockButton" << true;
    QTest::newRow("own profile sheet") << "profileScroll"
                                       << "saveBioButton" << false;
    QTest::newRow("episode page") << "playerPage"
                                  << "commentRow" << true;
    QTest::newRow("topic page") << "topicPage"
                                << "composerField" << true;
    QTest::newRow("home") << "homeDashboard"
                          << "homeHero" << true;
}

// Tab from a page's first control to its last: the page scrolls so that every control the
// focus reaches is wholly in sight, below the fold too.
void TestKeyboardNavigation::everyPageKeepsTheFocusInSight()
{
    QFETCH(QString, scroller);
    QFETCH(QString, ready);
    QFETCH(bool, longerThanTheWindow);
    QVERIFY(signIn());
    ContentViewModel *content = m_f->app->content();
    const bool sheet = scroller.endsWith(u"Scroll");
    if (scroller == u"bandPage") {
        content->selectBand(QStringLiteral("velvet-static"));
    } else if (scroller == u"guestPage") {
        content->selectGuest(QStringLiteral("dana-reyes"));
    } else if (scroller == u"settingsScroll") {
        key(Qt::Key_Comma, Qt::ControlModifier);
    } else if (scroller == u"profileScroll") {
        QVERIFY(tabTo(QStringLiteral("Mara Stone")));
        key(Qt::Key_Return);
    } else if (scroller == u"playerPage") {
        Video episode;
        episode.id = QStringLiteral("vid002");
        episode.title = QStringLiteral("Episode 29: Velvet Static");
        content->selectVideo(episode);
    } else if (scroller == u"topicPage") {
        content->selectTopic(101);
    }
    QTRY_VERIFY(m_f->find(scroller) && m_f->find(ready));
    // The pictures and the lists that come after the page, laid out.
    QTRY_VERIFY(m_f->loaded());
    QVERIFY(m_f->frame());

    QQuickItem *page = m_f->find(scroller);
    QQuickItem *flickable =
        page->inherits("QQuickFlickable") ? page : page->property("contentItem").value<QQuickItem *>();
    QVERIFY(flickable);
    // The page's view and what stands around it (its header bar, its back button), or the sheet.
    QQuickItem *root = page->parentItem();
    while (sheet && root->parentItem() && !root->inherits("QQuickPopupItem"))
        root = root->parentItem();
    QQuickItem *start = root->nextItemInFocusChain(true);
    QVERIFY(start && isInside(start, root));
    start->forceActiveFocus(Qt::TabFocusReason);

    QStringList names;
    const qreal top = flickable->property("contentY").toReal();
    qreal lowest = top;
    do {
        QVERIFY2(FocusWalk::focusInView(window()), qPrintable(names.join(" | ")));
        names << nameOf(focused());
        lowest = std::max(lowest, flickable->property("contentY").toReal());
        key(Qt::Key_Tab);
    } while (isInside(focused(), root) && focused() != start && names.size() < 150);
    QVERIFY2(names.size() > 3, qPrintable(names.join(" | ")));
    if (longerThanTheWindow)
        QVERIFY2(lowest > top, qPrintable(names.join(" | ")));
    // The page's last control, as the walk left it.
    key(Qt::Key_Backtab);
    save(QStringLiteral("walk-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
}

// In a short window the sidebar's list scrolls: Tab down its tabs and Backtab up again, and
// every tab the focus lands on is scrolled into the list's view.
void TestKeyboardNavigation::sidebarKeepsTheFocusedTabInSight()
{
    QVERIFY(signIn());
    window()->setMinimumSize(QSize(0, 0)); // as on a small screen
    window()->resize(1000, 480);
    QTRY_COMPARE(window()->height(), 480);
    QQuickItem *list = m_f->find("sidebarList");
    QVERIFY(list);
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());

    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Home"));
    QStringList down;
    while (isInside(focused(), list) && down.size() < 40) {
        QTRY_VERIFY2(FocusWalk::focusInView(window()), qPrintable(down.join(" | ")));
        down << nameOf(focused());
        key(Qt::Key_Tab);
    }
    QVERIFY2(down.size() > 8, qPrintable(down.join(" | ")));
    QVERIFY(list->property("contentY").toReal() > 0);
    QStringList up;
    for (key(Qt::Key_Backtab); isInside(focused(), list) && up.size() < 40; key(Qt::Key_Backtab)) {
        QTRY_VERIFY2(FocusWalk::focusInView(window()), qPrintable(up.join(" | ")));
        up.prepend(nameOf(focused()));
    }
    QCOMPARE(up, down);
}

void TestKeyboardNavigation::menuClosedWithEscapeGivesTheFocusBack_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("row");
    QTest::newRow("thread message") << "thread"
                                    << "messageBubble";
    QTest::newRow("conversation") << "messages"
                                  << "conversationRow";
    QTest::newRow("forum topic row") << "vazavar"
                                     << "topicRow";
    QTest::newRow("topic") << "topic"
                           << "topicCard";
    QTest::newRow("topic comment") << "topic"
                                   << "commentRow";
    QTest::newRow("episode comment") << "episode"
                                     << "commentRow";
    QTest::newRow("episode card") << "episodes"
                                  << "episodeCard";
    QTest::newRow("recently watched card") << "home"
                                           << "recentEpisodeCard";
    QTest::newRow("band card") << "bands"
                               << "bandCard";
    QTest::newRow("fan photo") << "photos"
                               << "photoCard";
    QTest::newRow("guest list") << "guests"
                                << "guestList";
}

// The menu key opens a row's menu; Escape closes it and the row has the keyboard again.
void TestKeyboardNavigation::menuClosedWithEscapeGivesTheFocusBack()
{
    QFETCH(QString, place);
    QFETCH(QString, row);
    QVERIFY(signIn());
    ContentViewModel *content = m_f->app->content();
    if (place == u"thread") {
        content->sendMessage(QStringLiteral("sample-member-2"));
    } else if (place == u"topic") {
        content->selectTopic(101);
    } else if (place == u"episode") {
        Video episode;
        episode.id = QStringLiteral("vid002");
        episode.title = QStringLiteral("Episode 29: Velvet Static");
        content->selectVideo(episode);
    } else {
        const QHash<QString, SidebarTab::Tab> tabs{
            {"messages", SidebarTab::messages}, {"vazavar", SidebarTab::vazavar},
            {"episodes", SidebarTab::episodes}, {"home", SidebarTab::home},
            {"bands", SidebarTab::bands},       {"photos", SidebarTab::photos},
            {"guests", SidebarTab::guests}};
        content->setSelectedTab(tabs.value(place));
    }
    QQuickItem *item = nullptr;
    if (place == u"topic" && row == u"commentRow") {
        // The comments come below the topic: Tab from the topic to the first.
        QTRY_VERIFY(m_f->find("topicCard"));
        m_f->find("topicCard")->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 0; i < 40 && !item; ++i) {
            key(Qt::Key_Tab);
            item = focused()->objectName() == row ? focused() : nullptr;
        }
    } else {
        QTRY_VERIFY(m_f->find(row));
        item = m_f->find(row);
        item->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(isInside(focused(), item)); // a list gives it to its current row
        item = focused();
    }
    QVERIFY(item);

    key(Qt::Key_Menu);
    const auto inMenu = [&] {
        for (QQuickItem *p = focused(); p; p = p->parentItem())
            if (p->inherits("QQuickPopupItem"))
                return true;
        return false;
    };
    QTRY_VERIFY(inMenu());
    key(Qt::Key_Escape);
    QTRY_VERIFY(!inMenu());
    QTRY_COMPARE(focused(), item);
}

// Text from the site or a member on a picker, its menu, a menu of actions or a filter chip:
// "&" is shown as it stands, is read out as it stands, and Alt with the letter after it
// presses nothing.
void TestKeyboardNavigation::siteTextOnButtonsAndMenusKeepsItsAmpersand()
{
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    QQmlComponent component(&m_f->engine);
    component.setData(R"(
import QtQuick
import Velmora
Column {
    property int presses: 0
    z: 1000
    ChoiceMenu {
        objectName: "genrePicker"
        title: "Genre"
        noneText: "All Genres"
        choices: ["R&B", "Soul"]
        chosen: "R&B"
        onChose: parent.presses++
    }
    RemovableChip {
        objectName: "genreChip"
        text: "Rock&Roll"
        onRemoved: parent.presses++
    }
    ActionMenu {
        objectName: "siteMenu"
        actions: [{ text: "Share Iron Fog & Rust Saints", run: () => parent.presses++ }]
    }
}
)",
                      QUrl());
    std::unique_ptr<QObject> scene(component.create());
    QVERIFY2(scene, qPrintable(component.errorString()));
    auto *column = qobject_cast<QQuickItem *>(scene.get());
    column->setParentItem(window()->contentItem());
    QQuickItem *picker = m_f->find("genrePicker");
    QVERIFY(picker);
    QCOMPARE(nameOf(picker), QStringLiteral("Genre: R&B"));
    QQuickItem *remove = nullptr;
    for (QQuickItem *item : m_f->find("genreChip")->findChildren<QQuickItem *>())
        remove = item->inherits("QQuickAbstractButton") ? item : remove;
    QVERIFY(remove);
    QCOMPARE(nameOf(remove), QStringLiteral("Remove Rock&Roll"));

    // Alt with the letter after "&" neither opens the picker nor removes the chip.
    picker->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_B, Qt::AltModifier);
    key(Qt::Key_R, Qt::AltModifier);
    Quiet::watch();
    QVERIFY(!m_f->find("genrePickerPopup"));
    QCOMPARE(column->property("presses").toInt(), 0);

    // The menus draw the entries as they stand and read them out so.
    const auto drawn = [](QQuickItem *root) {
        QStringList texts;
        QList<QQuickItem *> queue{root};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            // As laid out: a label that draws mnemonics keeps its marked text in `text`.
            const QMetaObject *text = item->metaObject();
            while (text && qstrcmp(text->className(), "QQuickText") != 0)
                text = text->superClass();
            if (text && item->isVisible())
                texts << text->property(text->indexOfProperty("text")).read(item).toString();
            queue << item->childItems();
        }
        return texts;
    };
    key(Qt::Key_Space);
    QTRY_VERIFY(m_f->find("genrePickerPopup"));
    QTRY_VERIFY(nameOf(focused()) == QStringLiteral("R&B"));
    QVERIFY2(drawn(m_f->find("genrePickerPopup")).contains(QStringLiteral("R&B")),
             qPrintable(drawn(m_f->find("genrePickerPopup")).join(" | ")));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find("genrePickerPopup"));

    QMetaObject::invokeMethod(scene->findChild<QObject *>(QStringLiteral("siteMenu")), "open");
    QTRY_VERIFY(m_f->find("siteMenu"));
    QVERIFY2(drawn(m_f->find("siteMenu")).contains(QStringLiteral("Share Iron Fog & Rust Saints")),
             qPrintable(drawn(m_f->find("siteMenu")).join(" | ")));
    key(Qt::Key_Escape);
    QCOMPARE(column->property("presses").toInt(), 0);
}

// In the profile's bio, Return starts a new line and Tab moves on, as in every comment field;
// the field shows the ring while it has the keyboard.
void TestKeyboardNavigation::bioEditorTabLeavesTheField()
{
    QVERIFY(signIn());
    QVERIFY(tabTo(QStringLiteral("Mara Stone")));
    key(Qt::Key_Return);
    QTRY_VERIFY(m_f->find("profileSheet") && m_f->find("bioEditor"));
    QQuickItem *bio = m_f->find("bioEditor");
    QTRY_VERIFY(bio->isEnabled());
    QVERIFY(tabTo(QStringLiteral("Bio")));
    QCOMPARE(focused(), bio);
    const auto ringShown = [&] {
        QQuickItem *field = bio;
        while (field && !field->inherits("QQuickScrollView"))
            field = field->parentItem();
        const auto rings = field ? field->findChildren<QQuickItem *>("focusRing") : QList<QQuickItem *>();
        return std::any_of(rings.begin(), rings.end(), [](QQuickItem *ring) { return ring->isVisible(); });
    };
    QVERIFY(ringShown());
    save("bio-editor");

    const QString before = bio->property("text").toString();
    key(Qt::Key_End, Qt::ControlModifier);
    type("loud");
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Save"));
    QVERIFY(!ringShown());
    key(Qt::Key_Backtab);
    QCOMPARE(focused(), bio);
    key(Qt::Key_Backtab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Handle"));
    const QString text = bio->property("text").toString();
    QCOMPARE(text, before + "loud");
    QVERIFY(!text.contains(u'\t'));
}

// A long name from the site ends in an ellipsis inside the 440-point profile sheet; the form
// keeps to the sheet, so the bio's Save stays in it, reached by Tab and pressed from the keyboard.
void TestKeyboardNavigation::profileSheetKeepsALongNameInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("43 characters") << QStringLiteral("Maximilian Alexander Fitzgerald-Ravenscroft");
    QTest::newRow("one word of 200") << QString(200, u'W');
}

void TestKeyboardNavigation::profileSheetKeepsALongNameInside()
{
    QFETCH(QString, name);
    QVERIFY(signIn());
    QFile sample(QStringLiteral(VELMORA_SAMPLE_DIR "/api/vazavar/user-profile.php.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QJsonObject reply = QJsonDocument::fromJson(sample.readAll()).object();
    QJsonObject profile = reply.value("profile").toObject();
    profile.insert("display_name", name);
    reply.insert("profile", profile);
    const QByteArray body = QJsonDocument(reply).toJson();
    m_f->site.setHandler("GET", "/api/vazavar/user-profile.php",
                         [body](const RecordedRequest &) { return FakeReply::json(body); });

    m_f->app->sidebar()->setShowProfile(true);
    QTRY_VERIFY(m_f->find("profileSheet") && m_f->find("bioEditor") && m_f->find("bioEditor")->isEnabled());
    QQuickItem *sheet = m_f->find("profileSheet");
    QCOMPARE(sheet->width(), 440.0);
    const QRectF inside = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
    const auto within = [&](QQuickItem *item) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.left() >= inside.left() - 0.5 && r.right() <= inside.right() + 0.5;
    };

    // The name over the form: its text item, not the field that edits it.
    const auto findHeading = [&] {
        QList<QQuickItem *> queue{sheet};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (item->inherits("QQuickText") && item->isVisible() &&
                item->property("text").toString() == name)
                return item;
            queue += item->childItems();
        }
        return static_cast<QQuickItem *>(nullptr);
    };
    QTRY_VERIFY(findHeading());
    QQuickItem *heading = findHeading();
    QVERIFY(heading->property("truncated").toBool());
    QVERIFY(within(heading));
    QQuickItem *field = m_f->find("displayNameField");
    QVERIFY(field && within(field));

    QQuickItem *saveButton = m_f->find("saveBioButton");
    QVERIFY(saveButton && within(saveButton));
    QVERIFY(tabTo(QStringLiteral("Bio")));
    key(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("Save"));
    QVERIFY(isInside(focused(), saveButton));
    QVERIFY(FocusWalk::focusInView(window()));
    save("profile-long-name");
    key(Qt::Key_Space);
    QTRY_COMPARE(m_f->site.requestCount("POST", "/api/vazavar/save-bio.php"), 1);
}

// Opening a photo hands the keyboard to the lightbox, whose arrows and Escape work at once;
// closing it hands the keyboard back to the card it was opened from.
void TestKeyboardNavigation::lightboxTakesAndGivesBackTheFocus()
{
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    m_f->app->content()->setSelectedTab(SidebarTab::photos);
    QTRY_VERIFY(m_f->find("photoCard") && m_f->find("photoGrid")->property("photoCount").toInt() > 2);
    QQuickItem *grid = m_f->find("photoGrid");
    const auto position = [&] {
        QQuickItem *label = m_f->find("photoPosition");
        return label ? label->property("text").toString() : QString();
    };
    const auto cardAt = [&](int index) {
        QVariant cell;
        QMetaObject::invokeMethod(grid, "cellAt", Q_RETURN_ARG(QVariant, cell), Q_ARG(QVariant, index));
        return cell.value<QQuickItem *>() ? cell.value<QQuickItem *>()->findChild<QQuickItem *>("photoCard")
                                          : nullptr;
    };

    // By a click on the second photo.
    QQuickItem *second = cardAt(1);
    QVERIFY(second);
    QTest::mouseClick(window(), Qt::LeftButton, {}, second->mapToScene(QPointF(20, 20)).toPoint());
    QTRY_VERIFY(m_f->find("backToPhotosButton"));
    const int count = grid->property("photoCount").toInt();
    QCOMPARE(position(), QStringLiteral("2 of %1").arg(count));
    key(Qt::Key_Right);
    QCOMPARE(position(), QStringLiteral("3 of %1").arg(count));
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    QCOMPARE(position(), QStringLiteral("1 of %1").arg(count));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!m_f->find("backToPhotosButton"));
    QTRY_COMPARE(focused(), cardAt(1));

    // From the keyboard: Right to the third card, Return, then "Back to Photos" with Space.
    key(Qt::Key_Right);
    QCOMPARE(focused(), cardAt(2));
    key(Qt::Key_Return);
    QTRY_VERIFY(m_f->find("backToPhotosButton"));
    QCOMPARE(position(), QStringLiteral("3 of %1").arg(count));
    QVERIFY(tabTo(QStringLiteral("Back to Photos")));
    key(Qt::Key_Space);
    QTRY_VERIFY(!m_f->find("backToPhotosButton"));
    QTRY_COMPARE(focused(), cardAt(2));
}

// A reply far longer than the 20 results asked for: the screen makes the cards and rows near
// its view only, and the keyboard still reaches any of them, each brought into sight.
void TestKeyboardNavigation::longSearchReplyBuildsOnlyWhatIsInSight()
{
    constexpr int kLong = 3000;
    QJsonArray episodes, topics;
    for (int i = 0; i < kLong; ++i) {
        episodes.append(QJsonObject{{"id", QStringLiteral("long%1").arg(i)},
                                    {"title", QStringLiteral("Fog episode %1").arg(i)},
                                    {"viewCount", i}});
        topics.append(QJsonObject{{"id", 5000 + i},
                                  {"title", QStringLiteral("Fog topic %1").arg(i)},
                                  {"uid", "sample-member-2"},
                                  {"display_name", "Theo Marsh"},
                                  {"vote_score", 1},
                                  {"comment_count", 2}});
    }
    m_f->site.setReply(
        "GET", "/api/search.php",
        FakeReply::json(
            QJsonDocument(QJsonObject{
                              {"episodes", QJsonObject{{"results", episodes}, {"total", kLong}}},
                              {"vazavar_topics", QJsonObject{{"results", topics}, {"total", kLong}}},
                          })
                .toJson(QJsonDocument::Compact)));
    QVERIFY(m_f->open());
    m_f->auth.report(std::nullopt);
    m_f->app->content()->setSelectedTab(SidebarTab::search);
    QTRY_VERIFY(m_f->find("searchField"));
    m_f->find("searchField")->forceActiveFocus(Qt::TabFocusReason);
    type("fog");
    m_f->clock.advance(400);
    QTRY_VERIFY(m_f->find("searchEpisodeCard"));
    QQuickItem *results = m_f->find("searchResults");
    QCOMPARE(m_f->find("episodesHeading")->property("text").toString(), QStringLiteral("Episodes (3000)"));

    // What exists of the results, wherever the page is.
    const auto made = [&](const char *name) {
        qsizetype found = 0;
        QList<QQuickItem *> queue{results};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (!item->isVisible())
                continue;
            found += item->objectName() == QLatin1String(name);
            queue.append(item->childItems());
        }
        return found;
    };
    // A screenful or two of each, of 3,000.
    const auto bounded = [&] { return made("searchEpisodeCard") < 150 && made("searchTopicRow") < 150; };
    QVERIFY2(bounded(), qPrintable(QString::number(made("searchEpisodeCard"))));
    save("search-long-reply");

    // Tab enters the grid at its first card; Down goes on row by row, each card in sight.
    QVERIFY(tabTo(QStringLiteral("searchEpisodeCard")));
    QVERIFY(nameOf(focused()).startsWith(u"Fog episode 0"));
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Down);
        QVERIFY(FocusWalk::focusInView(window()));
    }
    QVERIFY2(nameOf(focused()).startsWith(u"Fog episode "), qPrintable(nameOf(focused())));
    QVERIFY(nameOf(focused()).mid(12).section(u',', 0, 0).toInt() >= 40);
    QVERIFY(bounded());
    save("search-long-reply-grid");

    // Tab leaves the grid for the topics, a stop of their own; Down walks them the same way.
    key(Qt::Key_Tab);
    QVERIFY(FocusWalk::focusInView(window()));
    QCOMPARE(nameOf(focused()), QStringLiteral("Fog topic 0"));
    for (int i = 0; i < 60; ++i) {
        key(Qt::Key_Down);
        QVERIFY(FocusWalk::focusInView(window()));
    }
    QCOMPARE(nameOf(focused()), QStringLiteral("Fog topic 60"));
    QVERIFY(bounded());
    key(Qt::Key_Return);
    QTRY_COMPARE(m_f->app->content()->route(), ContentViewModel::Topic);
    QCOMPARE(m_f->app->content()->selectedTopicId().value_or(0), 5060);
}

QTEST_MAIN(TestKeyboardNavigation)
#include "tst_keyboardnavigation.moc"
