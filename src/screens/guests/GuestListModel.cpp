/*
 * Splits a guest list into the rows a view shows: matching guests keep their given order, with
 * those marked isDog moved to the end. Setting the guests or a new query runs rebuild(), which
 * refills m_rows and m_rankedCount. m_guests keeps the unfiltered list, so a shorter query can
 * bring guests back.
 */
#include "GuestListModel.h"

#include "MediaURL.h"

GuestListModel::GuestListModel(QUrl siteBaseURL, QObject *parent)
    : QAbstractListModel(parent), m_siteBaseURL(std::move(siteBaseURL))
{}

void GuestListModel::setGuests(const QList<Guest> &guests)
{
    m_guests = guests;
    rebuild();
}

void GuestListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

void GuestListModel::rebuild()
{
    QList<Guest> ranked;
    QList<Guest> honorary;
    for (const Guest &guest : std::as_const(m_guests)) {
        // Case folds by lower-casing both sides; accents are not folded.
        if (!m_query.isEmpty() && !guest.name.toLower().contains(m_query))
            continue;
        (guest.isDog ? honorary : ranked).append(guest);
    }
    beginResetModel();
    // Both values change inside the reset because data() compares the row with m_rankedCount. For
    // a dog A followed by B and C, the rows become B, C, A with a count of 2, so the ranks are 0
    // for A and 1 and 2 for the others.
    m_rankedCount = int(ranked.size());
    m_rows = ranked + honorary;
    endResetModel();
    Q_EMIT rankedCountChanged();
}

int GuestListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GuestListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Guest &guest = m_rows.at(index.row());
    const bool honorary = index.row() >= m_rankedCount;
    const QString episodes = QStringLiteral("%1 episodes").arg(guest.episodeCount);
    switch (role) {
    case GuestIdRole:
        return guest.id;
    case NameRole:
        return guest.name;
    case EpisodesTextRole:
        return episodes;
    case AvatarURLRole:
        return guestAvatarURL(guest.avatarImage, guest.linkedPhotoUrl, m_siteBaseURL).value_or(QUrl());
    case RankRole:
        // Ranks count the filtered rows, so a query that leaves one ranked guest shows it as 1.
        return honorary ? 0 : index.row() + 1;
    case HonoraryRole:
        return honorary;
    case AccessibleTextRole:
        // The name and the episodes go into one arg() call, so a name that holds %2 or %3 is not
        // filled in again.
        return honorary ? QStringLiteral("%1, honorary cast member, %2").arg(guest.name, episodes)
                        : QStringLiteral("%1. %2, %3").arg(index.row() + 1).arg(guest.name, episodes);
    default:
        return {};
    }
}

QHash<int, QByteArray> GuestListModel::roleNames() const
{
    return {{GuestIdRole, "guestId"},
            {NameRole, "name"},
            {EpisodesTextRole, "episodesText"},
            {AvatarURLRole, "avatarURL"},
            {RankRole, "rank"},
            {HonoraryRole, "honorary"},
            {AccessibleTextRole, "accessibleText"}};
}
