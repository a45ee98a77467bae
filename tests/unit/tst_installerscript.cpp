/*
 * Runs the generated install script with /bin/sh against throwaway app trees and checks what is
 * left on disk, what was started and what was reported. Trees builds an old app, a staged new one
 * and the log files, and its stub tools write to those logs. A test sets up Trees, may swap in a
 * failing tool, runs the script, and compares the folders with snapshots taken beforehand.
 */
#include "InstallReplacementPaths.h"
#include "InstallerScript.h"
#include "UpdateFixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace UpdateFixtures;

// Runs the real generated script on temporary trees. The folder names hold quotes, blanks and
// "$(...)" so that a path spliced into the script's text would break it.
class TestInstallerScript : public QObject
{
    Q_OBJECT

    struct Trees
    {
        // The temporary folder and its contents are deleted when Trees goes out of scope, so runs
        // do not see each other's files.
        QTemporaryDir root;
        QString installDir, bundle, stagingDir, staged, marker, launches, alerts, counter, status;
        // Contents of both apps before the script runs; later comparisons rely on them.
        QMap<QString, QString> oldTree, newTree;
        InstallReplacementPaths paths;

        Trees()
        {
            // If a shell expanded this name, it would run touch and leave a file called pwned in
            // the working directory, which the success test looks for.
            installDir = root.path() + QStringLiteral("/Apps 'n $(touch pwned) \"x\"");
            stagingDir = root.path() + QStringLiteral("/VLMUpdate-1");
            QDir().mkpath(installDir);
            QDir().mkpath(stagingDir);
            // Both apps share this marker file, and the word found in it, old or new, tells which
            // one was started.
            marker = root.path() + QStringLiteral("/started");
            launches = root.path() + QStringLiteral("/launches");
            alerts = root.path() + QStringLiteral("/alerts");
            counter = root.path() + QStringLiteral("/counter");
            status = root.path() + QStringLiteral("/state 'n \"x\"/update-status");
            // Just the parent folder is made. The status file itself must not exist yet, because
            // its absence after a good update is checked.
            QDir().mkpath(QFileInfo(status).path());
            bundle = makeApp(installDir, QStringLiteral("old"), marker);
            staged = makeApp(stagingDir, QStringLiteral("new"), marker);
            // Both snapshots must be taken before a run, since the script moves the old app and
            // removes the staging folder on success.
            oldTree = snapshot(bundle);
            newTree = snapshot(staged);
            paths = makeInstallReplacementPaths(bundle, QStringLiteral("TOKEN"));
        }

        // Alerts and launches are logged; the launcher runs the app at once so the test can
        // see whether it was started.
        UpdateTools stubTools()
        {
            UpdateTools tools;
            tools.executable = QStringLiteral("bin/velmora");
            tools.alert = root.path() + QStringLiteral("/alert");
            // arg() fills in %1 and leaves the shell's %s alone. A call with a title and a text
            // adds one line, title|text, to the log.
            writeScript(tools.alert, QStringLiteral("printf '%s|%s\\n' \"$1\" \"$2\" >> %1")
                                         .arg(InstallerScript::shellQuote(alerts)));
            tools.launcher = root.path() + QStringLiteral("/launch");
            // The stub drops its first argument, logs the next one as the program path, then
            // replaces itself with that program and its remaining arguments.
            writeScript(tools.launcher, QStringLiteral("shift\nprintf '%s\\n' \"$1\" >> %1\nexec \"$@\"")
                                            .arg(InstallerScript::shellQuote(launches)));
            return tools;
        }

        // The order is the script's calling convention. After the script path, sh sees the process
        // id as $1, the app as $2, the staged app as $3, and so on up to the status file as $7.
        // Passing paths as arguments keeps their quotes and blanks intact.
        QStringList arguments(qint64 pid, const QString &script) const
        {
            return {script,
                    QString::number(pid),
                    bundle,
                    staged,
                    stagingDir,
                    paths.incomingAppPath,
                    paths.backupAppPath,
                    status};
        }

        int run(const UpdateTools &tools, qint64 pid)
        {
            const QString script = root.path() + QStringLiteral("/install.sh");
            QFile f(script);
            f.open(QIODevice::WriteOnly);
            f.write(InstallerScript::text(tools).toUtf8());
            // Closing flushes the text, so that sh reads the complete script.
            f.close();
            QProcess sh;
            sh.start(QStringLiteral("/bin/sh"), arguments(pid, script));
            sh.waitForFinished(30000);
            return sh.exitCode();
        }
    };

private Q_SLOTS:
    // Qt Test runs this first, and a failure here keeps the other tests from running.
    void initTestCase() { QVERIFY(QFile::exists(QStringLiteral("/usr/bin/zip"))); }

    // Both names keep the .app ending, gain a leading dot and carry the token, and they stay in
    // the app's own folder, so moving between them and the app is a rename within one directory.
    void replacementPathsAreHiddenSiblings()
    {
        const auto paths =
            makeInstallReplacementPaths(QStringLiteral("/opt/Velmora.app"), QStringLiteral("AB-12"));
        QCOMPARE(paths.incomingAppPath, QStringLiteral("/opt/.Velmora.incoming-AB-12.app"));
        QCOMPARE(paths.backupAppPath, QStringLiteral("/opt/.Velmora.backup-AB-12.app"));
    }

    void goodUpdateReplacesTheAppAndStartsIt()
    {
        Trees t;
        UpdateTools tools = t.stubTools();
        // The id belongs to a process that has already ended, so there is no app to wait for.
        QCOMPARE(t.run(tools, endedProcessId()), 0);
        QCOMPARE(snapshot(t.bundle), t.newTree);
        QVERIFY(!QFileInfo::exists(t.paths.backupAppPath));
        QVERIFY(!QFileInfo::exists(t.paths.incomingAppPath));
        QVERIFY(!QFileInfo::exists(t.stagingDir));
        // Exactly one line is expected: the new app is launched once, from the old app's location.
        QCOMPARE(readLines(t.launches), QStringList{t.bundle + QStringLiteral("/bin/velmora")});
        QCOMPARE(readLines(t.marker), QStringList{QStringLiteral("new")});
        QVERIFY(readLines(t.alerts).isEmpty());
        QVERIFY(!QFileInfo::exists(t.status));
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
    }

    void failingStepKeepsOrRestores_data()
    {
        QTest::addColumn<QString>("tool");
        // Call numbers start at 1. For mv, call 1 sets the old app aside, call 2 moves the new one
        // in, and call 3 puts the backup back after call 2 failed. So {2} still ends with the old
        // app in place, while {2, 3} leaves it in the backup folder.
        QTest::addColumn<QList<int>>("failingCalls");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("desktopAlerts"); // false: no notification tool on this machine

        const QString keep = QStringLiteral("The update could not be installed. Your current app was kept.");
        QTest::newRow("copy fails") << "cp" << QList<int>{1} << true << keep << true;
        QTest::newRow("copy fails, no desktop alerts") << "cp" << QList<int>{1} << true << keep << false;
        QTest::newRow("moving the app aside fails") << "mv" << QList<int>{1} << true << keep << true;
        QTest::newRow("moving the new app in fails, backup put back")
            << "mv" << QList<int>{2} << true << keep << true;
        QTest::newRow("moving in and putting back fail")
            << "mv" << QList<int>{2, 3} << false
            << QStringLiteral("The update could not be installed safely. Please reinstall Velmora.") << true;
    }

    void failingStepKeepsOrRestores()
    {
        QFETCH(QString, tool);
        QFETCH(QList<int>, failingCalls);
        QFETCH(bool, kept);
        QFETCH(QString, alert);
        QFETCH(bool, desktopAlerts);

        Trees t;
        UpdateTools tools = t.stubTools();
        // Points at a file that does not exist, so the script has to cope with an alert tool that
        // cannot be run.
        if (!desktopAlerts)
            tools.alert = t.root.path() + QStringLiteral("/no-notify-send");
        const QString stub = t.root.path() + QStringLiteral("/stub-") + tool;
        writeFailingStub(stub, QStringLiteral("/bin/") + tool, failingCalls, t.counter);
        (tool == u"cp" ? tools.copy : tools.move) = stub;

        QCOMPARE(t.run(tools, endedProcessId()), 1);
        QCOMPARE(readLines(t.alerts),
                 desktopAlerts ? QStringList{QStringLiteral("Update Failed|") + alert} : QStringList());
        // The reason also waits for the app's next start, with or without a desktop alert.
        QCOMPARE(readLines(t.status), QStringList{alert});
        QVERIFY(!QFileInfo::exists(t.paths.incomingAppPath));
        QCOMPARE(snapshot(t.staged), t.newTree); // the staged app stays for another try
        if (kept) {
            QCOMPARE(snapshot(t.bundle), t.oldTree);
            QVERIFY(!QFileInfo::exists(t.paths.backupAppPath));
            // The old app is started again after a failed update that kept it.
            QCOMPARE(readLines(t.marker), QStringList{QStringLiteral("old")});
        } else {
            // With the app's place empty there is nothing to launch, and the backup must survive
            // because it holds the old app.
            QVERIFY(!QFileInfo::exists(t.bundle));
            QCOMPARE(snapshot(t.paths.backupAppPath), t.oldTree);
            QVERIFY(readLines(t.launches).isEmpty());
        }
    }

    // The script is started by hand here because run() blocks until the script ends, and this test
    // has to look at the disk while it is still waiting.
    void waitsForTheAppToEnd()
    {
        Trees t;
        UpdateTools tools = t.stubTools();
        QProcess app;
        app.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(app.waitForStarted());

        const QString script = t.root.path() + QStringLiteral("/install.sh");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(InstallerScript::text(tools).toUtf8());
        f.close();
        QProcess sh;
        sh.start(QStringLiteral("/bin/sh"), t.arguments(app.processId(), script));
        QVERIFY(!sh.waitForFinished(600)); // still polling for the app
        // While the app runs nothing may have changed, not even the incoming copy may have begun.
        QCOMPARE(snapshot(t.bundle), t.oldTree);
        QVERIFY(!QFileInfo::exists(t.paths.incomingAppPath));

        app.kill();
        // Waiting lets QProcess collect the killed child; until then its process id still exists.
        app.waitForFinished();
        QVERIFY(sh.waitForFinished(30000));
        QCOMPARE(sh.exitCode(), 0);
        QCOMPARE(snapshot(t.bundle), t.newTree);
    }
};

QTEST_GUILESS_MAIN(TestInstallerScript)
#include "tst_installerscript.moc"
