#include "PlatformError.h"
#include "RegularFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestRegularFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        if (kind.startsWith(u"file of ")) {
            content = QByteArray(kind.mid(8).toInt(), 'x');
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
        if (readable)
            QCOMPARE(readRegularFile(path, 16), content);
        else
            QVERIFY_THROWS_EXCEPTION(PlatformError, readRegularFile(path, 16));
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
