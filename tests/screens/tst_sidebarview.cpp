/*
 * Loads the real Sidebar.qml into a window and checks which parts of its footer are visible as the
 * sign-in state changes. ShownSidebar does the loading and finds items by object name, while
 * SidebarFixture supplies the models and plays the session. One test reports the states directly,
 * from loading to signed out, signed in and out again; the other reaches the member card through
 * the embedded sign-in service. The fixture has to be created before the view, so that the models
 * outlive the items bound to them.
 */
#include "ContentViewModel.h"
#include "SidebarFixture.h"
#include "ViewWalk.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

// Statically linked plugins are dropped by the linker unless something refers to them; without
// these lines the QML modules could not be loaded.
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

// The sidebar drawn: which footer part shows in each sign-in state. Each state is also saved
// as a PNG beside the test, to be looked at.
class TestSidebarView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void footerStates();
    void memberCardAfterARealSignIn();

private:
    QTemporaryDir m_config;
};

void TestSidebarView::initTestCase()
{
    // Set before the first fixture, so its settings and watch history go to the temporary
    // directory and not to the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

namespace {

// The sidebar view shown in a window of its own.
struct ShownSidebar
{
    // Members are destroyed in reverse order: root goes before the engine that made it and before
    // the content model it was given.
    ContentViewModel content{QStringLiteral("velmora.example")};
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow window;

    bool show(SidebarModel *model, SignInModel *signIn)
    {
        // The list's header is a component the list makes itself; it must come.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Component is not ready")));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Sidebar.qml")));
        // The models are handed over during creation, so bindings that use them do not first run
        // against null.
        root.reset(component.createWithInitialProperties({{"model", QVariant::fromValue(model)},
                                                          {"signIn", QVariant::fromValue(signIn)},
                                                          {"content", QVariant::fromValue(&content)}}));
        // A QML error gives a null object; its text is printed, as the caller sees only false.
        if (!root) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        window.resize(260, 860);
        auto *item = qobject_cast<QQuickItem *>(root.get());
        // This sets only the visual parent. The item is still owned by root.
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    bool shown(const char *name) const
    {
        auto *child = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        // isVisible() also takes hidden parents into account. A name that is not found counts as
        // not shown, so the names checked as hidden are also checked as shown in another state.
        return child && child->isVisible();
    }
};

} // namespace

void TestSidebarView::footerStates()
{
    SidebarFixture f;
    Video video;
    video.id = QStringLiteral("v1");
    video.title = QStringLiteral("Iron Lantern live in the studio");
    // Recorded before the view is loaded, so the tile has its video from the first frame.
    f.history->record(video, 0.4);

    ShownSidebar view;
    QVERIFY(view.show(f.model.get(), f.signIn.get()));
    QQuickWindow &window = view.window;
    const auto shown = [&](const char *name) { return view.shown(name); };
    const auto save = [&](const QString &name) {
        ViewWalk::settledGrab(&window).save(QCoreApplication::applicationDirPath() + "/sidebar-" + name +
                                            ".png");
    };

    // Loading: neither the member's row nor the sign-in buttons.
    QVERIFY(shown("continueWatching"));
    // Nothing has been reported yet, so the fixture is still in its loading state.
    QVERIFY(!shown("memberArea") && !shown("signInArea") && !shown("memberCard"));

    QVERIFY(f.report(std::nullopt));
    QTRY_VERIFY(shown("signInArea"));
    QVERIFY(shown("googleButton") && shown("facebookButton") && shown("appleButton"));
    QVERIFY(!shown("memberArea") && !shown("memberCard"));
    save("signed-out");

    QVERIFY(f.report(SidebarFixture::member()));
    QTRY_VERIFY(shown("memberCard"));
    QVERIFY(shown("memberArea") && !shown("signInArea"));
    // The counts and dots are in once polling starts; saving earlier could catch the picture half
    // filled.
    QTRY_VERIFY(f.model->isPolling());
    save("signed-in");

    // Out again: the buttons return, the card goes, the tile stays.
    QVERIFY(f.report(std::nullopt));
    QTRY_VERIFY(shown("signInArea"));
    QVERIFY(!shown("memberCard") && shown("continueWatching"));
}

void TestSidebarView::memberCardAfterARealSignIn()
{
    SidebarFixture f(SidebarFixture::Session::embedded);
    ShownSidebar view;
    QVERIFY(view.show(f.model.get(), f.signIn.get()));
    QTRY_VERIFY(view.shown("signInArea"));

    // A null result means the sign-in succeeded; the card then has to appear with no report from
    // the test.
    QVERIFY(!f.embedded->signIn(*f.store, QStringLiteral("google")));
    QTRY_VERIFY(view.shown("memberCard"));
    QVERIFY(view.shown("memberArea"));
}

QTEST_MAIN(TestSidebarView)
#include "tst_sidebarview.moc"
