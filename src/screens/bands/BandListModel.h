#pragma once

#include "Band.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The band directory's tiles for the view: one row per band with what its card shows.
class BandListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
public:
    enum Role {
        BandIdRole = Qt::UserRole + 1,
        NameRole,
        GenreRole,        // empty without a genre
        HasGenreRole,     // a genre was sent, an empty one too
        EpisodeCountRole, // the bare number
        ImageURLRole,     // empty without a picture address
        AccessibleTextRole,
    };

    explicit BandListModel(QUrl siteBaseURL, QObject *parent = nullptr);

    const QList<Band> &bands() const { return m_bands; }
    void setBands(const QList<Band> &bands);
    void append(const QList<Band> &bands);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QUrl m_siteBaseURL;
    QList<Band> m_bands;
};
