#pragma once

#include "Guest.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The guest directory's rows for the view: the guests that match the filter, the ranked ones
// first, then the honorary cast members (the `honorary` role starts their section).
class GuestListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
    Q_PROPERTY(int rankedCount READ rankedCount NOTIFY rankedCountChanged)
public:
    enum Role {
        GuestIdRole = Qt::UserRole + 1,
        NameRole,
        EpisodesTextRole,
        AvatarURLRole, // empty: the placeholder
        RankRole,      // 1 up among the ranked rows; 0 for an honorary one
        HonoraryRole,
        AccessibleTextRole,
    };

    explicit GuestListModel(QUrl siteBaseURL, QObject *parent = nullptr);

    // The whole directory, already in its order.
    void setGuests(const QList<Guest> &guests);
    const QList<Guest> &guests() const { return m_guests; }
    // A query already trimmed and lower-cased; empty keeps every guest.
    void setQuery(const QString &query);
    // The rows as shown: the ranked guests, then the honorary ones.
    const QList<Guest> &rows() const { return m_rows; }
    int rankedCount() const { return m_rankedCount; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void rankedCountChanged();

private:
    void rebuild();

    QUrl m_siteBaseURL;
    QList<Guest> m_guests;
    QString m_query;
    QList<Guest> m_rows;
    int m_rankedCount = 0;
};
