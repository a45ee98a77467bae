/*
 * Serves a list of photo records to the view, working out each role from the record when asked.
 * setPhotos() compares the new list with the held one to choose between inserting rows, a reset
 * and no signal at all.
 */
#include "PhotoListModel.h"

#include "PhotoLinks.h"

PhotoListModel::PhotoListModel(QUrl siteBaseURL, QObject *parent)
    : QAbstractListModel(parent), m_siteBaseURL(std::move(siteBaseURL))
{}

void PhotoListModel::setPhotos(const QList<FanPhoto> &photos)
{
    const qsizetype shown = m_photos.size();
    // The size test comes first because std::equal reads as many new photos as are held. Going
    // from 30 photos to 60 with the same first 30 inserts rows 30 to 59; an empty model also takes
    // this path.
    if (photos.size() > shown && std::equal(m_photos.cbegin(), m_photos.cend(), photos.cbegin())) {
        beginInsertRows({}, int(shown), int(photos.size() - 1));
        m_photos = photos;
        endInsertRows();
        return;
    }
    if (photos == m_photos)
        return;
    beginResetModel();
    m_photos = photos;
    endResetModel();
}

int PhotoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_photos.size());
}

QVariant PhotoListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FanPhoto &photo = m_photos.at(index.row());
    switch (role) {
    case PhotoIdRole:
        return photo.id;
    case CaptionRole:
        return photo.caption.value_or(QString());
    case ThumbnailRole:
        return photoWebURL(photo.thumbUrl, m_siteBaseURL);
    case AccessibleTextRole:
        return photoAccessibleText(photo);
    case AspectRole:
        // Both sides must be positive, which rules out dividing by zero; as doubles, 3 by 2 gives
        // 1.5.
        if (photo.origWidth.value_or(0) > 0 && photo.origHeight.value_or(0) > 0)
            return double(*photo.origWidth) / double(*photo.origHeight);
        return 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> PhotoListModel::roleNames() const
{
    return {{PhotoIdRole, "photoId"},
            {CaptionRole, "caption"},
            {ThumbnailRole, "thumbnail"},
            {AccessibleTextRole, "accessibleText"},
            {AspectRole, "aspect"}};
}
