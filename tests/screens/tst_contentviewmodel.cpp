/*
 * Checks how the content view model chooses the page to show from several selections held at once,
 * and how tab changes, closing a page and links from outside alter them. The selections lie side
 * by side in a fixed rank, not on a stack: route() reports the foremost one that is set, and
 * closing it uncovers the next. A real change of tab empties them, while choosing the current tab
 * again leaves them alone, and several expectations below rest on that difference. Each test
 * builds its own model, so nothing carries over from one to the next.
 */
#include "ContentViewModel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
Video episode(const QString &id)
{
    Video v;
    v.id = id;
    v.title = QStringLiteral("Episode ") + id;
    return v;
}
} // namespace

class TestContentViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void routePrecedence();
    void tabChangeClearsSelections();
    void sameTabClearsNothing();
    void backReturnsToOpeningPage();
    void sendMessageKeepsPartner();
    void deepLinks_data();
    void deepLinks();
    void deepLinkWhileTabSelectedKeepsFrontPage();
};

void TestContentViewModel::routePrecedence()
{
    ContentViewModel m("velmora.example");
    QCOMPARE(m.route(), ContentViewModel::TabScreen);
    m.selectGuest("g");
    QCOMPARE(m.route(), ContentViewModel::Guest);
    m.selectBand("b");
    QCOMPARE(m.route(), ContentViewModel::Band);
    m.selectUser("u");
    QCOMPARE(m.route(), ContentViewModel::UserProfile);
    m.selectTopic(7);
    QCOMPARE(m.route(), ContentViewModel::Topic);
    m.selectVideo(episode("1"));
    QCOMPARE(m.route(), ContentViewModel::Player);
    m.closeVideo();
    QCOMPARE(m.route(), ContentViewModel::Topic);
    // Nothing is checked between these three closes: the guest chosen first must still be set
    // behind them, since closing a page leaves the ones it covered alone.
    m.closeTopic();
    m.closeUser();
    m.closeBand();
    QCOMPARE(m.route(), ContentViewModel::Guest);
    m.closeGuest();
    QCOMPARE(m.route(), ContentViewModel::TabScreen);
}

void TestContentViewModel::tabChangeClearsSelections()
{
    ContentViewModel m("velmora.example");
    QSignalSpy tabSpy(&m, &ContentViewModel::selectedTabChanged);
    m.provideEpisodes({episode("1"), episode("2")});
    m.selectVideo(episode("1"));
    m.selectTopic(3);
    m.selectUser("u");
    m.selectBand("b");
    m.selectGuest("g");
    m.setSelectedThreadPartnerText("p");
    // A new model starts on Home, so this is a real change. It has to clear six selections at once
    // yet announce the tab only once.
    m.setSelectedTab(SidebarTab::search);
    QCOMPARE(tabSpy.count(), 1);
    QCOMPARE(m.route(), ContentViewModel::TabScreen);
    QVERIFY(!m.selectedVideo() && !m.selectedTopicId() && !m.selectedUserUID() && !m.selectedBandSlug() &&
            !m.selectedGuestSlug() && !m.selectedThreadPartner());
    QCOMPARE(m.currentEpisodes().size(), 2); // the grid's episodes stay

    // A band chosen on the search screen keeps the Search tab; back returns to it.
    m.selectBand("metallica");
    QCOMPARE(m.tab(), SidebarTab::search);
    m.closeBand();
    QCOMPARE(m.route(), ContentViewModel::TabScreen);
    QCOMPARE(m.tab(), SidebarTab::search);
}

void TestContentViewModel::sameTabClearsNothing()
{
    ContentViewModel m("velmora.example");
    m.selectVideo(episode("1"));
    m.setSelectedTab(SidebarTab::home);
    QCOMPARE(m.route(), ContentViewModel::Player);
    // The setter takes plain numbers, so one that matches no tab must be dropped without moving
    // the current tab.
    m.setSelectedTab(99); // not a tab
    QCOMPARE(m.tab(), SidebarTab::home);
}

void TestContentViewModel::backReturnsToOpeningPage()
{
    ContentViewModel m("velmora.example");
    m.selectBand("a");
    m.selectVideo(episode("1"));
    // The player ranks ahead of a band, so this call has to close the episode as well as set the
    // band, or route() would stay Player. There is one band slot: "b" replaces "a" instead of
    // piling up on it.
    m.openBandFromPlayer("b"); // a band chip in the player
    QCOMPARE(m.route(), ContentViewModel::Band);
    QCOMPARE(*m.selectedBandSlug(), QStringLiteral("b"));
    m.selectVideo(episode("2"));
    m.closeVideo();
    QCOMPARE(m.route(), ContentViewModel::Band);

    m.selectVideo(episode("3"));
    // Band "b" is still set behind the episode. The topic takes the place of the player, so
    // closing it leads back to the band and not to episode 3.
    m.openTopicFromPlayer(9);
    QCOMPARE(m.route(), ContentViewModel::Topic);
    m.closeTopic();
    QCOMPARE(m.route(), ContentViewModel::Band);
}

void TestContentViewModel::sendMessageKeepsPartner()
{
    ContentViewModel m("velmora.example");
    m.selectUser("u1");
    // A tab change also clears the thread partner, so the partner has to be set after the switch
    // to Messages; the other way round it would be lost.
    m.sendMessage("u1");
    QCOMPARE(m.tab(), SidebarTab::messages);
    QCOMPARE(m.route(), ContentViewModel::TabScreen);
    QCOMPARE(m.selectedThreadPartner(), std::optional<QString>("u1"));

    // Already on Messages: no reset, the partner changes.
    m.selectUser("u2");
    // With no tab change to clear it, the open profile of u2 must be closed by sendMessage()
    // itself, or it would still cover the thread.
    m.sendMessage("u2");
    QCOMPARE(m.selectedThreadPartner(), std::optional<QString>("u2"));
    QCOMPARE(m.route(), ContentViewModel::TabScreen);
}

// A link counts only with the https scheme, exactly the host given to the model, a first path
// segment of "bands" or "guests" in lower case, and a slug after it. The rows with -1 fail at
// least one of these.
void TestContentViewModel::deepLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("tab"); // -1: ignored
    QTest::addColumn<QString>("slug");
    QTest::newRow("band") << "https://velmora.example/bands/iron-maiden" << int(SidebarTab::bands)
                          << "iron-maiden";
    QTest::newRow("guest") << "https://velmora.example/guests/jane" << int(SidebarTab::guests) << "jane";
    // The slug is the second path segment alone: "/photos", the query and the fragment fall away
    // and leave "jane".
    QTest::newRow("guest with more path")
        << "https://velmora.example/guests/jane/photos?x=1#y" << int(SidebarTab::guests) << "jane";
    // The slug must come out percent-decoded: %C3%B6 is the UTF-8 form of "ö".
    QTest::newRow("encoded slug") << "https://velmora.example/bands/m%C3%B6tley" << int(SidebarTab::bands)
                                  << QStringLiteral("mötley");
    QTest::newRow("http") << "http://velmora.example/bands/x" << -1 << "";
    QTest::newRow("custom scheme") << "velmora://velmora.example/bands/x" << -1 << "";
    QTest::newRow("other host") << "https://evil.example/bands/x" << -1 << "";
    QTest::newRow("subdomain") << "https://www.velmora.example/bands/x" << -1 << "";
    QTest::newRow("bands only") << "https://velmora.example/bands" << -1 << "";
    QTest::newRow("bands slash") << "https://velmora.example/bands/" << -1 << "";
    QTest::newRow("episode page") << "https://velmora.example/p/123" << -1 << "";
    QTest::newRow("topic page") << "https://velmora.example/vazavar/5" << -1 << "";
    QTest::newRow("other case") << "https://velmora.example/Bands/x" << -1 << "";
    QTest::newRow("not a url") << "::::" << -1 << "";
}

void TestContentViewModel::deepLinks()
{
    QFETCH(QString, url);
    QFETCH(int, tab);
    QFETCH(QString, slug);
    ContentViewModel m("velmora.example");
    m.selectVideo(episode("1")); // an episode playing under Home
    const bool used = m.handleDeepLink(QUrl(url));
    QCOMPARE(used, tab >= 0);
    // An ignored link must leave both the tab and the playing episode as they were.
    if (tab < 0) {
        QCOMPARE(m.tab(), SidebarTab::home);
        QCOMPARE(m.route(), ContentViewModel::Player);
        return;
    }
    QCOMPARE(int(m.tab()), tab);
    QCOMPARE(m.route(), tab == SidebarTab::bands ? ContentViewModel::Band : ContentViewModel::Guest);
    QCOMPARE(tab == SidebarTab::bands ? m.selectedBandSlugText() : m.selectedGuestSlugText(), slug);
    QVERIFY(!m.selectedVideo()); // the episode was closed by the tab change
}

void TestContentViewModel::deepLinkWhileTabSelectedKeepsFrontPage()
{
    ContentViewModel m("velmora.example");
    m.setSelectedTab(SidebarTab::bands);
    m.selectVideo(episode("1"));
    // Bands is already the current tab, so the link clears nothing and the band is set behind the
    // episode. In deepLinks() the model starts on Home, and there the tab change closes the
    // episode.
    QVERIFY(m.handleDeepLink(QUrl("https://velmora.example/bands/slayer")));
    QCOMPARE(m.route(), ContentViewModel::Player); // the episode stays in front
    m.closeVideo();
    QCOMPARE(m.route(), ContentViewModel::Band);
    QCOMPARE(m.selectedBandSlugText(), QStringLiteral("slayer"));
}

// No application object is created, so these tests must get by with direct calls and cannot wait
// on an event loop.
QTEST_APPLESS_MAIN(TestContentViewModel)
#include "tst_contentviewmodel.moc"
