#pragma once

#include "FanPhoto.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The cells of the fan-photo grid: one row per photo the selected tab shows, keyed by position,
// so a photo that two pages bring is drawn twice.
class PhotoListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
public:
    enum Role {
        PhotoIdRole = Qt::UserRole + 1,
        CaptionRole,   // empty when there is none
        ThumbnailRole, // empty unless the thumbnail gives a web address
        AccessibleTextRole,
        AspectRole, // the picture's width over its height, as the record gives it; 0 when unknown
    };

    explicit PhotoListModel(QUrl siteBaseURL, QObject *parent = nullptr);

    const QList<FanPhoto> &photos() const { return m_photos; }
    // A list that extends the shown one adds rows, so the grid keeps its place; any other
    // change resets it.
    void setPhotos(const QList<FanPhoto> &photos);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QUrl m_siteBaseURL;
    QList<FanPhoto> m_photos;
};
