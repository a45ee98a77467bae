/*
 * Feeds files from a temporary folder to the photo picker and checks which become photos, in what
 * order and with which bytes. addFiles() starts reads that end later, so the tests wait for
 * isReading() or count() before they look at photos(). The picker takes five photos at most, reads
 * under way included, and each file has to stay below 15,000,000 bytes. One test swaps in a reader
 * it can hold back, to make reads finish out of order.
 */
#include "PhotoPicker.h"
#include "PickedFiles.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

class TestPhotoPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void picking_data();
    void picking();
    void photosKeepThePickedOrder();
    void filesThatAreNoPhotosAreSkippedAtOnce();
    void readsInFlightCountTowardsTheLimit();

private:
    // A file of `size` bytes (sparse: large ones cost no disk), named by its position.
    QUrl file(int index, qint64 size, const QString &extension = QStringLiteral("jpg"));

    // Replaced before each test and each data row, which deletes the previous folder with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPhotoPicker::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QUrl TestPhotoPicker::file(int index, qint64 size, const QString &extension)
{
    const QString path = m_dir->filePath(QString("pick%1.%2").arg(index).arg(extension));
    QFile f(path);
    // The position is written first and the file then cut or stretched to the wanted size, so size
    // 0 gives an empty file. A failure aborts the run, as QVERIFY cannot be used in a function
    // that returns a value.
    if (!f.open(QIODevice::WriteOnly) || !f.write(QByteArray::number(index)) || !f.resize(size))
        qFatal("cannot write %s", qPrintable(path));
    return QUrl::fromLocalFile(path);
}

void TestPhotoPicker::picking_data()
{
    QTest::addColumn<int>("alreadyPicked");
    QTest::addColumn<QList<qint64>>("sizes"); // -1: a file that does not exist
    QTest::addColumn<QList<int>>("kept");     // by position in `sizes`
    // The room is measured before the files are read. With seven picked, only the first five are
    // taken; the third is too large and drops out, and the sixth does not move up, which leaves 0,
    // 1, 3 and 4.
    QTest::newRow("seven, one of the first five too large")
        << 0 << QList<qint64>{10, 20, 15'000'000, 30, 40, 50, 60} << QList<int>{0, 1, 3, 4};
    QTest::newRow("the largest accepted and the smallest refused")
        << 0 << QList<qint64>{14'999'999, 15'000'000} << QList<int>{0};
    QTest::newRow("room for two after three") << 3 << QList<qint64>{10, 20, 30} << QList<int>{0, 1};
    // A missing file is dropped, but an empty one is kept as a photo of zero bytes.
    QTest::newRow("unreadable and empty files") << 0 << QList<qint64>{-1, 0, 10} << QList<int>{1, 2};
    QTest::newRow("full") << 5 << QList<qint64>{10} << QList<int>{};
}

void TestPhotoPicker::picking()
{
    QFETCH(int, alreadyPicked);
    QFETCH(QList<qint64>, sizes);
    QFETCH(QList<int>, kept);
    PhotoPicker picker;
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<QUrl> earlier;
    // Numbered from 100 so that these files do not overwrite the ones the row itself creates from
    // 0 up.
    for (int i = 0; i < alreadyPicked; ++i)
        earlier.append(file(100 + i, 5));
    picker.addFiles(earlier);
    QTRY_COMPARE(picker.count(), alreadyPicked);

    QList<QUrl> files;
    for (int i = 0; i < sizes.size(); ++i)
        files.append(sizes.at(i) < 0 ? QUrl::fromLocalFile(m_dir->filePath("missing.jpg"))
                                     : file(i, sizes.at(i)));
    picker.addFiles(files);
    QTRY_VERIFY(!picker.isReading());
    QCOMPARE(picker.count(), alreadyPicked + kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        const PhotoPicker::Photo &photo = picker.photos().at(alreadyPicked + i);
        QCOMPARE(photo.url, files.at(kept.at(i)));
        QCOMPARE(photo.data.size(), sizes.at(kept.at(i)));
        QCOMPARE(picker.index(alreadyPicked + i).data(PhotoPicker::FileNameRole).toString(),
                 files.at(kept.at(i)).fileName());
    }
    QCOMPARE(picker.canAddMore(), picker.count() < 5);
}

void TestPhotoPicker::photosKeepThePickedOrder()
{
    // The first file's read ends only when the test lets it, after the second's.
    QSemaphore slowRead;
    // Declared after the semaphore and so destroyed before it: the reader set below holds a
    // reference to it.
    PhotoPicker picker;
    picker.setFileReader([&slowRead](const QString &path, qint64 maxBytes) {
        // Blocks until the test releases the semaphore. The test goes on meanwhile, so the reader
        // must run on another thread than the test.
        if (path.endsWith(u"slow.png"))
            slowRead.acquire();
        return readChosenImageFile(path, maxBytes);
    });
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QUrl slow = file(0, 4, QStringLiteral("png"));
    QVERIFY(QFile::rename(slow.toLocalFile(), m_dir->filePath("slow.png")));
    const QUrl quick = file(1, 10);
    picker.addFiles({QUrl::fromLocalFile(m_dir->filePath("slow.png")), quick});
    QVERIFY(picker.isReading());
    Quiet::watch();
    // The quick file waits for the slow one ahead of it, so no photo shows before its turn.
    QCOMPARE(picker.count(), 0);

    slowRead.release();
    QTRY_COMPARE(picker.count(), 2);
    QCOMPARE(picker.photos().at(0).url, QUrl::fromLocalFile(m_dir->filePath("slow.png")));
    QCOMPARE(picker.photos().at(0).data.size(), 4);
    QCOMPARE(picker.photos().at(1).url, quick);
}

void TestPhotoPicker::filesThatAreNoPhotosAreSkippedAtOnce()
{
    PickedFiles files;
    PhotoPicker picker;
    // All four names end in .jpg, so the extension cannot tell them apart; what lies behind the
    // name has to. The link to a regular file is kept, under the link's own name.
    picker.addFiles({QUrl::fromLocalFile(files.make(PickedFiles::Pipe, "pipe.jpg")),
                     QUrl::fromLocalFile(files.make(PickedFiles::LinkToZero, "zero.jpg")),
                     QUrl::fromLocalFile(files.make(PickedFiles::Folder, "folder.jpg")),
                     QUrl::fromLocalFile(files.make(PickedFiles::LinkToFile, "link.jpg"))});
    QTRY_VERIFY(!picker.isReading());
    QCOMPARE(picker.count(), 1);
    QCOMPARE(picker.photos().first().url.fileName(), "link.jpg");
    QCOMPARE(picker.photos().first().data, PickedFiles::fileContent());
}

void TestPhotoPicker::readsInFlightCountTowardsTheLimit()
{
    PhotoPicker picker;
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
    picker.addFiles({file(0, 1), file(1, 1), file(2, 1)});
    // Three reads may still be running, which leaves room for two: pick3 and pick4 are taken and
    // pick5 is dropped. Counting finished photos only would let all six in.
    picker.addFiles({file(3, 1), file(4, 1), file(5, 1)});
    QVERIFY(!picker.canAddMore());
    QTRY_VERIFY(!picker.isReading());
    QCOMPARE(picker.count(), 5);
    QCOMPARE(picker.photos().last().url.fileName(), "pick4.jpg");

    // Later photos move up one place, so pick2 is now at position 1. A position past the end
    // changes nothing.
    picker.removePhoto(1);
    QCOMPARE(picker.count(), 4);
    QCOMPARE(picker.photos().at(1).url.fileName(), "pick2.jpg");
    QVERIFY(picker.canAddMore());
    picker.removePhoto(7); // nothing there
    QCOMPARE(picker.count(), 4);
}

QTEST_GUILESS_MAIN(TestPhotoPicker)
#include "tst_photopicker.moc"
