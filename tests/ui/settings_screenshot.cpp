// Renders the settings sheet in the real window against the sample site, one PNG a scene, and
// walks through it:
//   velmora-settings-screenshot OUTDIR
// Ctrl+, opens the sheet; a member unblocks someone and deletes the account, ending signed
// out. Any QML warning, a missing scene or a step that does not hold fails the run.
#include "AuthStore.h"
#include "MainWindowFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "UpdateChecker.h"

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

// Gives the item's middle in scene coordinates, which are what the mouse events sent to the window
// expect. A 100 by 40 item placed at (10, 20) gives (60, 40). The item must not be null.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// The scenes share one window and one account state, so their order matters: signed out, signed
// in, update checks, a refused and then an accepted deletion, a second sign-in, an offered update
// and the profile sheet. Only a failed setup returns early. Later failures are counted and the
// walk goes on, so one run reports as many of them as it can.
int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    prepareRendering();
    // QGuiApplication takes its own options, such as -platform, out of argc, so the count is
    // checked only after it is built.
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-settings-screenshot OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    MainWindowFixture f;
    // The installed version and build, which the About section shows.
    const QString bundle = f.dir.filePath(QStringLiteral("Velmora.app"));
    QDir().mkpath(bundle);
    QFile info(bundle + QStringLiteral("/Info.json"));
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    // The literals and the macros join into one JSON string at compile time, so both macros must
    // be string literals whose text needs no JSON escaping.
    info.write(R"({"CFBundleIdentifier":")" VELMORA_BUNDLE_IDENTIFIER
               R"(","CFBundleShortVersionString":")" VELMORA_VERSION R"(","CFBundleVersion":"417"})");
    // Closing flushes the buffered bytes, so the file is complete before the window opens.
    info.close();
    VelmoraApp &velmora = *f.app;
    if (!f.open())
        return 1;
    QQuickWindow *window = f.window();
    f.auth.report(std::nullopt);
    settle(500);

    int failures = 0;
    // Counts and prints without stopping. The count decides the exit code at the end.
    const auto fail = [&](const char *what) {
        std::fprintf(stderr, "%s\n", what);
        ++failures;
    };
    const auto save = [&](const char *name) {
        settle(400);
        // Saving a null image returns false, so a failed grab is reported here as well.
        if (!window->grabWindow().save(out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"))))
            fail("a scene could not be saved");
    };
    const auto click = [&](QQuickItem *item) {
        // A missing item is passed over instead of being dereferenced. The check after each click
        // then reports what did not happen.
        if (item)
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
        settle(300);
    };
    const auto scrollToEnd = [&] {
        if (QQuickItem *scroll = f.find(QStringLiteral("settingsScroll"))) {
            auto *flickable = scroll->property("contentItem").value<QQuickItem *>();
            // The last scroll position is the content height less the visible height: 1400 and 600
            // give 800. Content of 500 would give -100, which the maximum turns into 0.
            if (flickable)
                flickable->setProperty(
                    "contentY",
                    std::max(0.0, flickable->property("contentHeight").toReal() - flickable->height()));
        }
        settle(200);
    };
    const auto reopen = [&] {
        // The sheet is closed first, so the one found below was opened by the shortcut and not
        // left from an earlier scene.
        velmora.setShowSettings(false);
        settle(200);
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        if (!settleUntil([&] { return f.find(QStringLiteral("settingsSheet")) != nullptr; }))
            fail("Ctrl+, did not open the settings sheet");
        settle(300);
    };

    reopen();
    if (f.find(QStringLiteral("notificationsSection")) || f.find(QStringLiteral("dangerZoneSection")))
        fail("signed out: the sheet shows the member's sections");
    save("settings-signedout");

    f.auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settle(500);
    reopen();
    // The sheet can be open before its data has arrived, so this waits for both parts and not just
    // for the sheet.
    if (!settleUntil(
            [&] { return f.find(QStringLiteral("settingsSwitches")) && f.find("blockedUsersSection"); }))
        fail("signed in: no switches or blocked members");
    save("settings-signedin");
    scrollToEnd();
    save("settings-signedin-end");

    // Unblocking the first member removes that row once the site has answered.
    const int before = f.site.requestCount("POST", QStringLiteral("/api/messages/block.php"));
    click(f.find(QStringLiteral("unblockButton")));
    settle(300);
    if (f.site.requestCount("POST", QStringLiteral("/api/messages/block.php")) != before + 1)
        fail("\"Unblock\" sent nothing");

    // Each reply is replaced before the check that will read it starts. The same path serves the
    // failed, the up-to-date and the offered scene in turn.
    f.site.setReply("GET", QStringLiteral("/api/mac-updates.php"), FakeReply::json("{}", 503));
    velmora.updateChecker()->startCheckForUpdates(true);
    // The result of the wait is not used: if the check never ends, the status looked for below is
    // absent and that is what fails.
    settleUntil([&] { return !velmora.updateChecker()->isChecking(); });
    scrollToEnd();
    if (!f.find(QStringLiteral("checkFailedStatus")))
        fail("no check-failed status");
    save("settings-update-failed");
    // The site offers the very version written to Info.json above, so there is nothing newer to
    // install.
    f.site.setReply("GET", QStringLiteral("/api/mac-updates.php"),
                    FakeReply::json(R"({"version":")" VELMORA_VERSION R"(","download_url":"x"})"));
    velmora.updateChecker()->startCheckForUpdates(true);
    settleUntil([&] { return !velmora.updateChecker()->isChecking(); });
    scrollToEnd();
    if (!f.find(QStringLiteral("upToDateStatus")))
        fail("no up-to-date status");
    save("settings-up-to-date");

    click(f.find(QStringLiteral("deleteAccountButton")));
    if (!f.find(QStringLiteral("deleteConfirmAlert")))
        fail("no deletion confirmation");
    save("settings-delete-confirm");
    // The refusal is in place before Return confirms the deletion, since the key press is what
    // sends the request.
    f.site.setReply("POST", QStringLiteral("/api/delete-account.php"), FakeReply::json("{}", 500));
    QTest::keyClick(window, Qt::Key_Return); // "Delete" has the focus
    if (!settleUntil([&] { return f.find(QStringLiteral("deleteFailedAlert")) != nullptr; }))
        fail("no deletion failure alert");
    save("settings-delete-failed");
    // Escape closes the alert, and the pause gives it time to reappear if something still held it
    // open.
    QTest::keyClick(window, Qt::Key_Escape);
    settle(300);
    if (f.find(QStringLiteral("deleteFailedAlert")))
        fail("the failure alert came back");

    // The second attempt starts from the closed alert and replaces the refusal with an acceptance.
    // If the confirmation did not open, Return confirms nothing and the wait for the sign-out
    // reports it.
    f.site.setReply("POST", QStringLiteral("/api/delete-account.php"), FakeReply::json(R"({"ok":true})"));
    click(f.find(QStringLiteral("deleteAccountButton")));
    QTest::keyClick(window, Qt::Key_Return);
    if (!settleUntil([&] { return !velmora.authStore()->isSignedIn(); }))
        fail("the deletion did not sign the member out");
    // Both halves matter: the sheet itself must stay open, while the parts that need a member must
    // go.
    if (!f.find(QStringLiteral("settingsSheet")) || f.find(QStringLiteral("dangerZoneSection")))
        fail("after the deletion the sheet closed or kept its member's sections");
    save("settings-after-deletion");

    // Set before the sign-in and the reopening, so that the settings request meets the failure.
    f.site.setReply("GET", QStringLiteral("/api/notifications/settings.php"), FakeReply::json("{}", 500));
    // The deletion ended signed out, so the same member has to be reported again for the remaining
    // scenes.
    f.auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settle(300);
    reopen();
    settle(500);
    save("settings-load-failed");

    // An offered update: its button reads its whole name, the ampersand too.
    f.site.setReply(
        "GET", QStringLiteral("/api/mac-updates.php"),
        FakeReply::json(R"({"version":"9.9.0","download_url":"https://127.0.0.1/api/mac-download.php"})"));
    velmora.updateChecker()->startCheckForUpdates(true);
    settleUntil([&] { return velmora.updateChecker()->updateAvailable(); });
    scrollToEnd();
    if (!f.find(QStringLiteral("installUpdateButton")))
        fail("no install button for an offered update");
    // sceneProblems can also report other faults, such as cut or overlapping text. Only the
    // missing texts count here, so the prefix must match the wording it uses.
    for (const QString &problem : RenderSupport::sceneProblems(
             window->contentItem(), {"Version 9.9.0 available", "Install & Restart"}))
        if (problem.startsWith(u"missing text"))
            fail(qPrintable(problem));
    save("settings-update-offered");
    velmora.updateChecker()->dismissUpdate();

    // The member's own profile sheet, which loads when it first opens and makes its own model.
    velmora.setShowSettings(false);
    velmora.sidebar()->setShowProfile(true);
    if (!settleUntil([&] { return f.find(QStringLiteral("profileSheet")) != nullptr; }))
        fail("the profile sheet did not open");
    else if (!f.find(QStringLiteral("profileSheet"))->parent()->property("model").value<QObject *>())
        fail("the profile sheet has no model");
    save("profile-sheet");

    // Read last so that it covers every scene. Any number of warnings adds a single failure.
    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        ++failures;
    }
    std::printf("saved the scenes in %s\n", qPrintable(out.path()));
    return failures == 0 ? 0 : 1;
}
