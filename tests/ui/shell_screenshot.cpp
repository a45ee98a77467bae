// Renders the whole window against the sample site, scene by scene, into a folder of PNGs:
//   velmora-shell-screenshot OUTDIR
// shell (Episodes tab, signed out), the card menu, the app and View menus, the sidebar signed in,
// an item page with its back action, the settings sheet and both update alerts. Any QML warning
// fails the run.
#include "MainWindowFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "SidebarTab.h"
#include "UpdateChecker.h"
#include "WatchHistoryStore.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

using namespace RenderSupport;

// The first item of the window whose class name contains `type` and whose `text` is `text`.
QQuickItem *findItem(QQuickWindow *window, const char *type, const QString &text)
{
    // Types written in QML get generated class names with a suffix, which is why the class is
    // matched by a part of its name. An item without a text property yields an invalid value,
    // which does not equal the wanted text.
    const auto items = window->findChildren<QQuickItem *>();
    for (QQuickItem *item : items)
        if (QByteArray(item->metaObject()->className()).contains(type) && item->property("text") == text)
            return item;
    return nullptr;
}

// Mouse events sent to the window use scene coordinates, so the item's middle is mapped through
// all its parents. Callers must have checked the item for null.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// The history and the installed version are prepared first, then the window opens signed out and
// later scenes build on that state. Setup failures return at once, while a scene that cannot be
// saved or has symbol problems adds to the count and the next scene still runs.
int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    prepareRendering();
    // The count is checked after QGuiApplication has removed the options it handles itself.
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-shell-screenshot OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    MainWindowFixture f;
    const QString base = f.site.baseUrl().toString();
    // The installed version, which the update check compares with the offered one.
    const QString bundle = f.dir.filePath(QStringLiteral("Velmora.app"));
    QDir().mkpath(bundle);
    QFile info(bundle + QStringLiteral("/Info.json"));
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    info.write(R"({"CFBundleIdentifier":")" VELMORA_BUNDLE_IDENTIFIER
               R"(","CFBundleShortVersionString":")" VELMORA_VERSION R"("})");
    info.close();
    VelmoraApp &velmora = *f.app;

    // Clearing first leaves exactly one entry, and recording it before the window opens lets the
    // first scene be drawn with it already there.
    velmora.watchHistory()->clear();
    Video watched;
    watched.id = QStringLiteral("vid002");
    watched.title = QStringLiteral("Episode 29: Velvet Static");
    watched.thumbnailURL = QUrl(base + QStringLiteral("/uploads/thumbs/vid002.jpg"));
    velmora.watchHistory()->record(watched, 0.4);

    if (!f.open())
        return 1;
    QQuickWindow *window = f.window();
    f.auth.report(std::nullopt);
    velmora.windowAppeared();
    velmora.content()->setSelectedTab(SidebarTab::episodes);
    settle(1500);

    int failures = 0;
    const auto save = [&](const char *name) {
        settle(400);
        const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        // A null grab also fails to save, so this covers both a failed grab and an unwritable
        // path.
        if (!window->grabWindow().save(path)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            ++failures;
        }
        // Symbols are checked in each scene because menus, pages and alerts bring in items that
        // the earlier ones did not have.
        failures += printSymbolProblems(window->contentItem());
    };
    // Each menu is closed before the next scene, or it would cover it and take the next click.
    const auto closePopups = [&] {
        QTest::keyClick(window, Qt::Key_Escape);
        settle(200);
    };
    save("shell");

    if (auto *grid = window->findChild<QQuickItem *>(QStringLiteral("episodeGrid"))) {
        QQuickItem *first = nullptr;
        // The grid is known here only as a QQuickItem, so its method is called by name. It gives
        // null when no item exists for that index.
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        if (first) {
            // The menu opens where the pointer is.
            QCursor::setPos(window->mapToGlobal(centreOf(first)));
            QTest::mouseClick(window, Qt::RightButton, {}, centreOf(first));
            save("card-menu");
            closePopups();
        }
    }
    for (const char *menu : {"Velmora", "View"}) {
        if (QQuickItem *item = findItem(window, "MenuBarItem", QString::fromLatin1(menu))) {
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
            // Comparing with a QByteArray compares the characters. Two plain char pointers would
            // compare addresses.
            save(menu == QByteArray("View") ? "view-menu" : "app-menu");
            closePopups();
        }
    }

    f.auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settle(1000);
    save("signed-in");

    velmora.content()->selectBand(QStringLiteral("iron-fog"));
    save("item-page");
    // The page is closed again so that the settings scene is drawn over the tab and not over the
    // item.
    velmora.content()->closeBand();

    velmora.setShowSettings(true);
    save("settings");
    velmora.setShowSettings(false);

    // 9.9.0 has to be higher than the version written to Info.json, or no update is offered and
    // the wait below fails.
    f.site.setReply(
        "GET", QStringLiteral("/api/mac-updates.php"),
        FakeReply::json(R"({"version":"9.9.0","download_url":"https://127.0.0.1/api/mac-download.php"})"));
    velmora.updateChecker()->startCheckForUpdates(true);
    if (!settleUntil([&] { return velmora.updateChecker()->updateAvailable(); })) {
        std::fprintf(stderr, "no update was offered\n");
        ++failures;
    }
    save("update-available");
    // The offer is dismissed before the error is set, so the last picture shows the failure alert
    // alone.
    velmora.updateChecker()->dismissUpdate();
    velmora.updateChecker()->setInstallError(
        QStringLiteral("The update server returned an invalid download location."));
    save("update-failed");

    // Checked after the last scene, so a warning from any of them fails the run, though all count
    // as one failure.
    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        ++failures;
    }
    std::printf("saved the scenes in %s\n", qPrintable(out.path()));
    return failures == 0 ? 0 : 1;
}
