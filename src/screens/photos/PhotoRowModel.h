#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PhotoListModel;

// The fan-photo grid as rows of `columns` cells, for a list view whose rows are each as tall as
// their tallest card (cards keep their pictures' own aspect, so rows differ in height). A row's
// `cells` hold each photo's roles and its `index` among the photos. Photos added at the end
// fill the last row and add rows, so the list keeps its place; other changes, and a new column
// count, rebuild it.
class PhotoRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int photoCount READ photoCount NOTIFY photoCountChanged)
public:
    enum Role { CellsRole = Qt::UserRole + 1 };

    explicit PhotoRowModel(PhotoListModel *photos, QObject *parent = nullptr);

    int columns() const { return m_columns; }
    // At least one.
    void setColumns(int columns);
    // The photos in the rows.
    int photoCount() const { return m_shownPhotos; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void columnsChanged();
    void photoCountChanged();

private:
    int rowsFor(int photoCount) const;
    int sourceCount() const;
    void setShownPhotos(int count);
    void photosAppended(int first, int last);
    void rebuild();

    QPointer<PhotoListModel> m_photos;
    int m_columns = 1;
    int m_shownPhotos = 0;
};
