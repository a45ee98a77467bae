/*
 * Checks the settings object in three steps: its defaults, its verdict on single values, and its
 * reading of a file, including text it can't parse and paths that are no regular file. Trouble is
 * collected in a list of problems, and an empty list means usable. The last test runs the real
 * program to show that it stops on such a problem instead of starting with it.
 */
#include "AppSettings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// True only if the file opened and took all the bytes. The file object closes on return, so the
// content is on disk before the caller reads it.
static bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A usable settings file of `size` bytes: a site address and one long comment.
static QByteArray paddedFile(qint64 size)
{
    // The last line is a comment, so the padding changes the size and nothing else. The head takes
    // 35 bytes and the final line break one: for 65,536 bytes, 65,500 letters are filled in. The
    // size must therefore be at least 36.
    const QByteArray head = "siteBaseURL=http://127.0.0.1:8080\n;";
    return head + QByteArray(size - head.size() - 1, 'x') + '\n';
}

class TestAppSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void fileOverridesDefaults();
    void problems_data();
    void problems();
    void unreadableLine_data();
    void unreadableLine();
    void pathThatIsNoFile_data();
    void pathThatIsNoFile();
    void appRefusesUnusableSettings_data();
    void appRefusesUnusableSettings();
};

void TestAppSettings::defaults()
{
    AppSettings s;
    QCOMPARE(s.siteBaseURL(), QUrl("https://velmora.example"));
    QCOMPARE(s.apiBaseURL(), QUrl("https://velmora.example/api/"));
    QCOMPARE(s.updateFeedURL(), QUrl("https://velmora.example/api/mac-updates.php"));
    // 1 << 30 is 1 GiB, and 16 << 20 in the next line is 16 MiB.
    QCOMPARE(s.updateMaxDownloadBytes(), qint64(1) << 30);
    QCOMPARE(s.apiMaxReplyBytes(), qint64(16) << 20);
    QCOMPARE(s.videoEmbedBaseURL(), QUrl("https://velmora.example"));
    QVERIFY(s.apiKey().isEmpty()); // no built-in secret
    QVERIFY(s.problems().isEmpty());
}

void TestAppSettings::fileOverridesDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        // The inner block ends the life of this object, which writes the file; without it, the
        // reader below could find nothing.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("siteBaseURL", "http://127.0.0.1:8080/");
        ini.setValue("apiKey", "abc123");
    }
    std::unique_ptr<AppSettings> s(AppSettings::fromFile(path));
    // The slash at the end of the site address is dropped.
    QCOMPARE(s->siteBaseURL(), QUrl("http://127.0.0.1:8080"));
    // The file doesn't set this address: it follows from the site address, as does the embed
    // address below.
    QCOMPARE(s->apiBaseURL(), QUrl("http://127.0.0.1:8080/api/"));
    QCOMPARE(s->apiKey(), QStringLiteral("abc123"));
    QCOMPARE(s->videoEmbedBaseURL(), QUrl("http://127.0.0.1:8080"));
}

void TestAppSettings::problems_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // True when the value must raise no problem.
    QTest::addColumn<bool>("usable");
    QTest::newRow("api with slash") << "apiBaseURL"
                                    << "https://api.example/v1/" << true;
    // The last slash matters because, by the URL rules, a relative name resolved against ".../v1"
    // replaces "v1" instead of going below it.
    QTest::newRow("api without slash") << "apiBaseURL"
                                       << "https://api.example/v1" << false;
    QTest::newRow("api relative") << "apiBaseURL"
                                  << "/api/" << false;
    // A blank in the host name makes the URL invalid, even though scheme and final slash are
    // right.
    QTest::newRow("api not a url") << "apiBaseURL"
                                   << "http://exa mple/api/" << false;
    QTest::newRow("api other scheme") << "apiBaseURL"
                                      << "file:///tmp/api/" << false;
    QTest::newRow("site relative") << "siteBaseURL"
                                   << "velmora.example" << false;
    QTest::newRow("feed relative") << "updateFeedURL"
                                   << "updates.php" << false;
    QTest::newRow("download limit") << "updateMaxDownloadBytes"
                                    << "500000000" << true;
    // Limits must be above zero, and they are plain byte counts: the rows with a unit, "1 GiB" and
    // "16M", are refused.
    QTest::newRow("download limit zero") << "updateMaxDownloadBytes"
                                         << "0" << false;
    QTest::newRow("download limit not a number") << "updateMaxDownloadBytes"
                                                 << "1 GiB" << false;
    QTest::newRow("reply limit") << "apiMaxReplyBytes"
                                 << "65536" << true;
    QTest::newRow("reply limit negative") << "apiMaxReplyBytes"
                                          << "-1" << false;
    QTest::newRow("reply limit not a number") << "apiMaxReplyBytes"
                                              << "16M" << false;
    QTest::newRow("embed origin") << "videoEmbedBaseURL"
                                  << "https://www.video.example" << true;
    // A lone slash counts as no path, so this is still a bare origin; a real path or a query, as
    // in the next rows, is not.
    QTest::newRow("embed origin, port and slash") << "videoEmbedBaseURL"
                                                  << "http://127.0.0.1:8080/" << true;
    QTest::newRow("embed with a path") << "videoEmbedBaseURL"
                                       << "https://www.video.example/embed" << false;
    QTest::newRow("embed with a query") << "videoEmbedBaseURL"
                                        << "https://www.video.example?x=1" << false;
    QTest::newRow("embed other scheme") << "videoEmbedBaseURL"
                                        << "javascript:alert(1)" << false;
}

void TestAppSettings::problems()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, usable);
    // One key is set and the rest keep their defaults, which raise no problem by themselves, so
    // the outcome hangs on this value alone.
    AppSettings s({{key, value}});
    QCOMPARE(s.problems().isEmpty(), usable);
}

void TestAppSettings::unreadableLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem"); // empty: the file reads
    // Puts the accepted forms into one file: blank lines, a comment after a value, a semicolon
    // inside quotes and a foreign section.
    QTest::newRow("keys, comments, sections")
        << QByteArray("; local site\n\nsiteBaseURL=http://127.0.0.1:8080 ; trailing\n[General]\n"
                      "apiKey=\"a;b\"\n[other]\nx=1\n")
        << QString();
    // The second line has no "=" of its own but belongs to the quoted value, so the check has to
    // follow quotes across line breaks.
    QTest::newRow("value quoted over two lines")
        << QByteArray("apiKey=\"a\nb\"\nreduceMotion=true\n") << QString();
    QTest::newRow("hash comment") << QByteArray("siteBaseURL=http://127.0.0.1:8080\n# the key\napiKey=abc\n")
                                  << "line 2 is not key=value, [section] or ;comment: # the key";
    QTest::newRow("unclosed section") << QByteArray("apiKey=abc\n\n[General\nsiteBaseURL=http://x\n")
                                      << "line 3 is not key=value, [section] or ;comment: [General";
    // The quoted text ends at "proxy": the carriage return is not part of the message.
    QTest::newRow("CR LF, missing = in a section") << QByteArray("apiKey=abc\r\n[net]\r\nproxy\r\n")
                                                   << "line 3 is not key=value, [section] or ;comment: proxy";
    // 64 * 1024 = 65,536 bytes still read; the limit itself is allowed, and one more byte is not.
    QTest::newRow("at the size limit") << paddedFile(64 * 1024) << QString();
    QTest::newRow("one byte past the size limit")
        << paddedFile(64 * 1024 + 1) << "the file is larger than 64 KiB";
}

void TestAppSettings::unreadableLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("settings.ini"), file));
    std::unique_ptr<AppSettings> s(AppSettings::fromFile(dir.filePath("settings.ini")));
    // Asking the list for entry 0 gives an empty string when there are no problems, which is what
    // the good rows expect. For the others only the first problem is compared.
    QCOMPARE(s->problems().value(0), problem);
}

void TestAppSettings::pathThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("nothing there") << "none" << QString(); // the defaults, as on a first start
    QTest::newRow("a folder") << "folder"
                              << "it is not a regular file (a folder, a device or a pipe)";
    // Nothing ever writes to it: reading must not wait for a writer.
    QTest::newRow("a pipe") << "pipe"
                            << "it is not a regular file (a folder, a device or a pipe)";
}

void TestAppSettings::pathThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // The kind "none" matches neither branch, so nothing is created at the path.
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == u"pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::unique_ptr<AppSettings> s(AppSettings::fromFile(path));
    QCOMPARE(s->problems().value(0), problem);
}

void TestAppSettings::appRefusesUnusableSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad URL") << QByteArray("apiBaseURL=https://api.example/no-slash\n")
                             << "apiBaseURL must be an absolute http(s) URL ending in \"/\"";
    // The second line passes this check despite the blanks in its key, because it has an "="; the
    // first line reported is the third.
    QTest::newRow("unreadable line") << QByteArray("siteBaseURL=http://127.0.0.1:1\napi key = abc\nTODO\n")
                                     << "line 3 is not key=value, [section] or ;comment: TODO";
    // 1 << 20 is 1 MiB, sixteen times the limit.
    QTest::newRow("too large") << paddedFile(1 << 20) << "the file is larger than 64 KiB";
}

// Starts the program as a child process with its own settings folder and expects it to quit by
// itself, with code 2 and a message on standard error.
void TestAppSettings::appRefusesUnusableSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QTemporaryDir config;
    QDir().mkpath(config.filePath("Velmora"));
    const QString path = config.filePath("Velmora/settings.ini");
    QVERIFY(writeFile(path, file));
    QProcess app;
    // Begins with the current environment, so the child keeps what it needs to run, and changes
    // only the settings folder and the display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    // Lets the program start on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VELMORA_APP_PATH), {});
    // A program that took the settings and kept running would fail here, after 30 seconds.
    QVERIFY(app.waitForFinished(30000));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 2);
    const QString err = QString::fromUtf8(app.readAllStandardError());
    // The message has to name the file as well as the reason. On failure the whole error output is
    // printed.
    QVERIFY2(err.contains(path) && err.contains(message), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
