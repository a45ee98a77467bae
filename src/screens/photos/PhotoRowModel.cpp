/*
 * Groups the photos of a flat source model into rows of m_columns cells, reading the cell values
 * from the source on request and keeping no copy. m_shownPhotos is the count this model has
 * announced to its views, and rowCount() follows it rather than the source. Signals from the
 * source lead either to photosAppended(), which keeps existing rows, or to rebuild(), which resets
 * them.
 */
#include "PhotoRowModel.h"

#include "PhotoListModel.h"

#include <algorithm>

// m_photos is declared before m_shownPhotos and so is already set when sourceCount() reads it
// here.
PhotoRowModel::PhotoRowModel(PhotoListModel *photos, QObject *parent)
    : QAbstractListModel(parent), m_photos(photos), m_shownPhotos(sourceCount())
{
    connect(photos, &QAbstractItemModel::modelReset, this, &PhotoRowModel::rebuild);
    connect(photos, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // Rows inserted at the shown count are an append; anywhere else they would push
                // later photos into other cells.
                if (first == m_shownPhotos)
                    photosAppended(first, last);
                else
                    rebuild();
            });
    connect(photos, &QAbstractItemModel::rowsRemoved, this, &PhotoRowModel::rebuild);
    connect(photos, &QAbstractItemModel::rowsMoved, this, &PhotoRowModel::rebuild);
    connect(photos, &QAbstractItemModel::layoutChanged, this, &PhotoRowModel::rebuild);
    connect(photos, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Photo positions become row numbers: with 3 columns, a change to photos 4 to 7
                // touches rows 1 to 2.
                if (rowCount() > 0)
                    Q_EMIT dataChanged(index(topLeft.row() / m_columns),
                                       index(std::min(bottomRight.row() / m_columns, rowCount() - 1)));
            });
}

void PhotoRowModel::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    // The column count and the photo count both decide rowCount(), so both change inside the
    // reset.
    setShownPhotos(sourceCount());
    endResetModel();
    Q_EMIT columnsChanged();
}

int PhotoRowModel::sourceCount() const
{
    return m_photos ? m_photos->rowCount() : 0;
}

void PhotoRowModel::setShownPhotos(int count)
{
    if (count == m_shownPhotos)
        return;
    m_shownPhotos = count;
    Q_EMIT photoCountChanged();
}

int PhotoRowModel::rowsFor(int photoCount) const
{
    // Rounds up, so a part-filled row counts: 7 photos in 3 columns give 9 / 3 = 3 rows, and no
    // photos give 0.
    return (photoCount + m_columns - 1) / m_columns;
}

void PhotoRowModel::photosAppended(int first, int last)
{
    // Here first is also the old photo count. With 3 columns and 5 photos, adding 4 (first 5, last
    // 8) goes from 2 rows to 3: row 2 is inserted and row 1, which had one free cell, is reported
    // as changed.
    const int oldRows = rowsFor(first);
    const int newRows = rowsFor(last + 1);
    // The last row had room: it takes the first of the new photos.
    const bool lastRowGrows = first % m_columns != 0;
    if (newRows > oldRows) {
        beginInsertRows({}, oldRows, newRows - 1);
        // The count must change between the begin and end calls, as rowCount() is worked out from
        // it.
        setShownPhotos(last + 1);
        endInsertRows();
    } else {
        setShownPhotos(last + 1);
    }
    if (lastRowGrows)
        Q_EMIT dataChanged(index(oldRows - 1), index(oldRows - 1));
}

void PhotoRowModel::rebuild()
{
    beginResetModel();
    setShownPhotos(sourceCount());
    endResetModel();
}

int PhotoRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowsFor(m_shownPhotos);
}

QVariant PhotoRowModel::data(const QModelIndex &index, int role) const
{
    if (role != CellsRole || !m_photos ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    QList<PhotoCell> cells;
    const int first = index.row() * m_columns;
    // The last row may be short: with 7 photos in 3 columns, row 2 holds photo 6 alone.
    for (int photo = first; photo < std::min(first + m_columns, m_shownPhotos); ++photo) {
        const QModelIndex source = m_photos->index(photo);
        const auto valueOf = [&](PhotoListModel::Role r) { return m_photos->data(source, r); };
        cells.append({.index = photo,
                      .photoId = valueOf(PhotoListModel::PhotoIdRole).toLongLong(),
                      .caption = valueOf(PhotoListModel::CaptionRole).toString(),
                      .thumbnail = valueOf(PhotoListModel::ThumbnailRole).toUrl(),
                      .accessibleText = valueOf(PhotoListModel::AccessibleTextRole).toString(),
                      .aspect = valueOf(PhotoListModel::AspectRole).toDouble()});
    }
    return QVariant::fromValue(cells);
}

QHash<int, QByteArray> PhotoRowModel::roleNames() const
{
    return {{CellsRole, "cells"}};
}
