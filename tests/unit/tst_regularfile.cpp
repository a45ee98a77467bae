/*
 * Checks that readRegularFile returns the content of regular files up to a size limit and refuses
 * everything else. One table reads with FollowLinks::yes and checks the exact reason for a
 * refusal; the other uses the default, where a link is refused even if it leads to a good file.
 * Both make their files afresh for each row.
 */
#include "ChosenImage.h"
#include "PickedFiles.h"
#include "PlatformError.h"
#include "RegularFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestRegularFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followedLinksMeetTheSameRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reason"); // -1: read
        QTest::newRow("link to a file") << int(PickedFiles::LinkToFile) << -1;
        // The rules apply to what the link leads to, and /dev/zero is a device that never reaches
        // an end.
        QTest::newRow("link to /dev/zero")
            << int(PickedFiles::LinkToZero) << int(RegularFileError::Reason::notRegularFile);
        // An ordinary open for reading would wait here for a writer, so the pipe must be refused
        // without blocking.
        QTest::newRow("pipe without a writer")
            << int(PickedFiles::Pipe) << int(RegularFileError::Reason::notRegularFile);
        QTest::newRow("folder") << int(PickedFiles::Folder) << int(RegularFileError::Reason::notRegularFile);
        QTest::newRow("missing") << int(PickedFiles::Missing) << int(RegularFileError::Reason::unreadable);
        QTest::newRow("one byte over, claimed by its size")
            << int(PickedFiles::OverTheCap) << int(RegularFileError::Reason::tooLarge);
    }

    void followedLinksMeetTheSameRules()
    {
        QFETCH(int, kind);
        QFETCH(int, reason);
        PickedFiles files;
        const QString path = files.make(PickedFiles::Kind(kind), QStringLiteral("item"));
        try {
            const QByteArray bytes = readRegularFile(path, kMaxChosenImageBytes, FollowLinks::yes);
            // Reached only when nothing was thrown, so a row that expects a refusal fails here, as
            // its reason is not -1.
            QCOMPARE(reason, -1);
            QCOMPARE(bytes, PickedFiles::fileContent());
        } catch (const RegularFileError &e) {
            QCOMPARE(int(e.reason()), reason);
            // Only an unreadable path carries a system error number, here ENOENT for the missing
            // file; other refusals report 0.
            QCOMPARE(e.errorNumber(), reason == int(RegularFileError::Reason::unreadable) ? ENOENT : 0);
        }
    }

    // The limit is 16 bytes and is inclusive: 16 can be read, 17 cannot, and an empty file is
    // valid and gives empty content.
    void readsOnlyRegularFilesUpToTheLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readable");
        QTest::newRow("at the limit") << "file of 16" << true;
        QTest::newRow("empty") << "file of 0" << true;
        QTest::newRow("one byte over") << "file of 17" << false;
        QTest::newRow("link to a file") << "link" << false;
        QTest::newRow("link to /dev/zero") << "zero link" << false;
        QTest::newRow("/dev/zero") << "zero" << false;
        QTest::newRow("pipe without a writer") << "pipe" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
    }

    void readsOnlyRegularFilesUpToTheLimit()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target"));
        QString path = dir.filePath(QStringLiteral("item"));
        QByteArray content;
        // The size is the text after the eight characters of "file of ", so "file of 17" makes 17
        // bytes. The kind "missing" matches no branch, which leaves nothing at the path.
        if (kind.startsWith(u"file of ")) {
            content = QByteArray(kind.mid(8).toInt(), 'x');
            // The file object closes at the end of this branch, which writes out its buffer before
            // the read below.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else if (kind == u"link") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            QVERIFY(QFile::link(target, path));
        } else if (kind == u"zero link") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == u"zero") {
            path = QStringLiteral("/dev/zero");
        } else if (kind == u"pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
        }
        // Refusals need only be some PlatformError here; the reasons are checked in the other
        // table.
        if (readable)
            QCOMPARE(readRegularFile(path, 16), content);
        else
            QVERIFY_THROWS_EXCEPTION(PlatformError, readRegularFile(path, 16));
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
