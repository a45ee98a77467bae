/*
 * Holds the loaded bands as a flat list and answers the view by role, with setBands() replacing
 * every row and append() adding a page at the end without disturbing the rows before it.
 */
#include "BandListModel.h"

#include "MediaURL.h"

BandListModel::BandListModel(QUrl siteBaseURL, QObject *parent)
    : QAbstractListModel(parent), m_siteBaseURL(std::move(siteBaseURL))
{}

void BandListModel::setBands(const QList<Band> &bands)
{
    beginResetModel();
    m_bands = bands;
    endResetModel();
}

void BandListModel::append(const QList<Band> &bands)
{
    if (bands.isEmpty())
        return;
    // The last row is inclusive: 24 bands held and 24 added announce rows 24 to 47. An empty page
    // would put the last row before the first, hence the return above.
    beginInsertRows({}, int(m_bands.size()), int(m_bands.size() + bands.size() - 1));
    m_bands.append(bands);
    endInsertRows();
}

int BandListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bands.size());
}

QVariant BandListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list too, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Band &band = m_bands.at(index.row());
    switch (role) {
    case BandIdRole:
        return band.id;
    case NameRole:
        return band.name;
    case GenreRole:
        return band.genre.value_or(QString());
    case HasGenreRole:
        return band.genre.has_value();
    case EpisodeCountRole:
        return QString::number(band.episodeCount);
    case ImageURLRole:
        return bandImageURL(band.heroImage, m_siteBaseURL).value_or(QUrl());
    case AccessibleTextRole: {
        QString text = band.name;
        if (band.genre && !band.genre->isEmpty())
            text += QStringLiteral(", ") + *band.genre;
        // arg() binds to the literal alone, so a "%1" within a name or genre stays as it is. An
        // empty genre leaves no stray comma.
        return text + QStringLiteral(", %1 episodes").arg(band.episodeCount);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> BandListModel::roleNames() const
{
    return {{BandIdRole, "bandId"},
            {NameRole, "name"},
            {GenreRole, "genre"},
            {HasGenreRole, "hasGenre"},
            {EpisodeCountRole, "episodeCount"},
            {ImageURLRole, "imageURL"},
            {AccessibleTextRole, "accessibleText"}};
}
