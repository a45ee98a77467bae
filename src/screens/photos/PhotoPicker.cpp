/*
 * Collects picked image files and their bytes as rows of a list. addFiles() queues a file in
 * m_reads, read() fetches its bytes in the background, and finishRead() moves it to m_photos or
 * drops it. The limit is counted over both lists, so a file holds its place from the moment it is
 * queued.
 */
#include "PhotoPicker.h"

#include "AppError.h"
#include "BackgroundTask.h"
#include "ScreensLogging.h"

#include <QPointer>

PhotoPicker::PhotoPicker(QObject *parent, int maxCount, qint64 maxBytes)
    : QAbstractListModel(parent), m_maxCount(maxCount), m_maxBytes(maxBytes),
      m_readFile([](const QString &path, qint64 limit) { return readChosenImageFile(path, limit); })
{}

void PhotoPicker::addFiles(const QList<QUrl> &files)
{
    // With a limit of 5, two photos and one running read leave room for two more; further files
    // are dropped.
    const qsizetype room = m_maxCount - m_photos.size() - m_reads.size();
    const QList<QUrl> kept = files.mid(0, std::max<qsizetype>(0, room));
    if (kept.isEmpty())
        return;
    for (const QUrl &url : kept)
        m_reads.append({++m_lastReadId, url});
    Q_EMIT changed();
    // All the files are queued before the first read starts, which fixes their order. The loop
    // runs over a copy because finishRead() takes entries out of m_reads.
    for (const Read &r : QList<Read>(m_reads.mid(m_reads.size() - kept.size())))
        m_tasks.start(read(r.id, r.url));
}

QCoro::Task<void> PhotoPicker::read(quint64 id, QUrl url)
{
    // The picker may be destroyed during the wait, so the worker gets copies and self is tested
    // before members are used again.
    const QPointer<PhotoPicker> self(this);
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    const qint64 maxBytes = m_maxBytes;
    std::optional<QByteArray> data;
    std::optional<QString> failure;
    try {
        auto reading = runInBackground<QByteArray>(
            [path, maxBytes, readFile = m_readFile] { return readFile(path, maxBytes); },
            QThread::NormalPriority);
        data = co_await reading;
    } catch (...) {
        failure = errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure)
        qCDebug(lcScreens, "A picked photo was skipped: %s", qPrintable(*failure));
    // A failed read is reported too, without data: left unfinished, its entry would hold back
    // those queued behind it.
    finishRead(id, std::move(data));
}

void PhotoPicker::finishRead(quint64 id, std::optional<QByteArray> data)
{
    for (Read &r : m_reads) {
        if (r.id == id) {
            r.done = true;
            r.data = std::move(data);
        }
    }
    // Photos join in the order picked: a read that ends early waits for those before it.
    while (!m_reads.isEmpty() && m_reads.constFirst().done) {
        // If the second of two reads ends first, it waits here; when the first ends, both leave in
        // turn. A failed one adds no row but frees its place.
        Read r = m_reads.takeFirst();
        if (r.data) {
            beginInsertRows({}, int(m_photos.size()), int(m_photos.size()));
            m_photos.append({r.url, std::move(*r.data)});
            endInsertRows();
        }
    }
    Q_EMIT changed();
}

void PhotoPicker::removePhoto(int index)
{
    if (index < 0 || index >= m_photos.size())
        return;
    beginRemoveRows({}, index, index);
    m_photos.removeAt(index);
    endRemoveRows();
    Q_EMIT changed();
}

int PhotoPicker::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_photos.size());
}

QVariant PhotoPicker::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Photo &photo = m_photos.at(index.row());
    switch (role) {
    case UrlRole:
        return photo.url;
    case FileNameRole:
        return photo.url.fileName();
    default:
        return {};
    }
}

QHash<int, QByteArray> PhotoPicker::roleNames() const
{
    return {{UrlRole, "url"}, {FileNameRole, "fileName"}};
}
