// The Bands, Guests, Concerts and New Releases tabs in the app's window against the sample site:
// from a filtered directory to the band and guest routes, with the pointer and the keyboard,
// and the site pages cleaned up after every finished navigation.
#include "AuthStore.h"
#include "FakeSite.h"
#include "MainWindowFixture.h"
#include "SitePageModel.h"
#include "VelmoraApp.h"
#include "WebViewTests.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// Takes what a page's script hands back.
class ScriptResult : public QObject
{
    Q_OBJECT
public:
    QVariant value;
    bool received = false;
    Q_INVOKABLE void take(const QVariant &v)
    {
        value = v;
        received = true;
    }
};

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
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    void click(QQuickItem *target, QPointF at = {})
    {
        const QPointF local = at.isNull() ? QPointF(target->width() / 2, target->height() / 2) : at;
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(local).toPoint());
    }
    // Tab until an item named `name` (or inside it) has the focus; the accessible names of
    // everything focused on the way, or nothing when it is never reached.
    QStringList tabTo(const QString &name, int limit = 40)
    {
        QStringList passed;
        for (int i = 0; i < limit; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QQuickItem *focused = window()->activeFocusItem();
            if (!focused)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
            passed << (accessible ? accessible->text(QAccessible::Name) : QString());
            for (QQuickItem *at = focused; at; at = at->parentItem())
                if (at->objectName() == name)
                    return passed;
        }
        return {};
    }
    // What `script` gives back in the shown site page.
    QVariant evaluate(QQuickItem *web, const QString &script)
    {
        ScriptResult result;
        QJSEngine *js = qmlEngine(web);
        QJSValue sink = js->newQObject(&result);
        QQmlEngine::setObjectOwnership(&result, QQmlEngine::CppOwnership);
        QJSValue callback =
            js->evaluate(QStringLiteral("(function (sink) { return function (r) { sink.take(r) } })"))
                .call({sink});
        QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
        if (!QTest::qWaitFor([&] { return result.received; }, 5000))
            return QStringLiteral("no answer");
        return result.value;
    }
};

// The cleanup's effects, as the page reports them.
const QString cleanupState =
    QStringLiteral("JSON.stringify({header: getComputedStyle(document.querySelector('header')).display,"
                   " nav: getComputedStyle(document.querySelector('nav')).display,"
                   " footer: getComputedStyle(document.querySelector('footer')).display,"
                   " main: getComputedStyle(document.querySelector('main')).display,"
                   " background: document.body.style.background, paddingTop: document.body.style.paddingTop,"
                   " title: document.querySelector('h2').textContent})");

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
    QTRY_COMPARE(w.find("bandGrid") ? w.find("bandGrid")->property("count").toInt() : 0, 12);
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
        !web->property("loading").toBool() && w.site.requestCount("GET", "/concerts") == 1, 15000);
    const auto state = [&] {
        return QJsonDocument::fromJson(w.evaluate(web, cleanupState).toString().toUtf8()).object();
    };
    QTRY_COMPARE_WITH_TIMEOUT(state().value("header").toString(), "none", 10000);
    QJsonObject s = state();
    QCOMPARE(s.value("nav").toString(), "none");
    QCOMPARE(s.value("footer").toString(), "none");
    QCOMPARE(s.value("main").toString(), "block");
    QCOMPARE(s.value("background").toString(), "rgb(17, 17, 17)");
    QCOMPARE(s.value("paddingTop").toString(), "0px");

    // A link inside the view loads there and is cleaned too; so is another host's page.
    for (const char *link : {"more", "elsewhere"}) {
        w.evaluate(web, QStringLiteral("document.getElementById('%1').click(); true").arg(link));
        QTRY_VERIFY_WITH_TIMEOUT(state().value("header").toString() == "none" &&
                                     state().value("title").toString() != s.value("title").toString(),
                                 10000);
        s = state();
    }
    QVERIFY(web->property("url").toUrl().host() == "localhost");
    QCOMPARE(w.site.requestCount("GET", "/concerts"), 3);

    // A link that asks for a new window opens nothing.
    w.evaluate(web, QStringLiteral("window.open('/new-releases'); true"));
    QTest::qWait(300);
    QCOMPARE(w.site.requestCount("GET", "/new-releases"), 0);

    QQuickItem *back = w.find("backToHomeButton");
    QVERIFY(back);
    QCOMPARE(QAccessible::queryAccessibleInterface(back)->text(QAccessible::Name), "Back to Home");
    w.click(back);
    QTRY_COMPARE(w.content()->selectedTab(), int(SidebarTab::home));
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
