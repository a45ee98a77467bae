/*
 * Serves rows held as maps from name to value to a list view, with the role names given at
 * construction deciding which keys data() can reach. setRows() replaces all rows in one reset, or
 * does nothing when the new rows equal the old.
 */
#include "HomeSectionModel.h"

HomeSectionModel::HomeSectionModel(const QByteArrayList &roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(roles)
{}

void HomeSectionModel::setRows(const QList<QVariantMap> &rows)
{
    if (rows == m_rows)
        return;
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QVariant HomeSectionModel::value(int row, const QString &name) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(name) : QVariant();
}

int HomeSectionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HomeSectionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Roles number up from Qt::UserRole + 1 in the order of m_roles, as in roleNames(), so
    // Qt::UserRole + 2 gives column 1. Built-in roles such as Qt::DisplayRole come out negative
    // and yield an empty value.
    const int column = role - (Qt::UserRole + 1);
    if (column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromUtf8(m_roles.at(column)));
}

QHash<int, QByteArray> HomeSectionModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}
