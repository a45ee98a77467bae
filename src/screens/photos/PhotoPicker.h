#pragma once

#include "ChosenImage.h"
#include "TaskKeeper.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcorotask.h>

// Photos a member picks from files for an upload: at most `maxCount`, each file at most
// `maxBytes`. Files are read off the main thread and kept in the order they were picked,
// whatever order the reads end in; reads still running count towards the limit. A file that
// is too large, is no ordinary file or cannot be read is skipped without a word.
class PhotoPicker : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int maxCount READ maxCount CONSTANT)
    Q_PROPERTY(bool isReading READ isReading NOTIFY changed)
    Q_PROPERTY(bool canAddMore READ canAddMore NOTIFY changed)
public:
    static constexpr int kDefaultMaxCount = 5;
    static constexpr qint64 kDefaultMaxBytes = kMaxChosenImageBytes;

    struct Photo
    {
        QUrl url;
        QByteArray data;
    };
    enum Roles { UrlRole = Qt::UserRole + 1, FileNameRole };

    explicit PhotoPicker(QObject *parent = nullptr, int maxCount = kDefaultMaxCount,
                         qint64 maxBytes = kDefaultMaxBytes);

    const QList<Photo> &photos() const { return m_photos; }
    int count() const { return int(m_photos.size()); }
    int maxCount() const { return m_maxCount; }
    bool isReading() const { return !m_reads.isEmpty(); }
    bool canAddMore() const { return m_photos.size() + m_reads.size() < m_maxCount; }

    // The files a file dialog returned, in its order: the first that still fit are read.
    Q_INVOKABLE void addFiles(const QList<QUrl> &files);
    Q_INVOKABLE void removePhoto(int index);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads a picked file off the main thread: its bytes, or a PlatformError. Tests hold a read
    // back with their own; the default is readChosenImageFile().
    using FileReader = std::function<QByteArray(const QString &path, qint64 maxBytes)>;
    void setFileReader(FileReader reader) { m_readFile = std::move(reader); }

Q_SIGNALS:
    void changed();

private:
    struct Read
    {
        quint64 id;
        QUrl url;
        bool done = false;
        std::optional<QByteArray> data{};
    };

    QCoro::Task<void> read(quint64 id, QUrl url);
    void finishRead(quint64 id, std::optional<QByteArray> data);

    int m_maxCount;
    qint64 m_maxBytes;
    FileReader m_readFile;
    QList<Photo> m_photos;
    QList<Read> m_reads; // in the order picked
    quint64 m_lastReadId = 0;
    TaskKeeper m_tasks{this};
};
