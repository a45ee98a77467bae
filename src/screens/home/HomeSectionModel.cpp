#include "HomeSectionModel.h"

#include <QMetaProperty>

HomeSectionModel::HomeSectionModel(const QMetaObject &rowType, QObject *parent)
    : QAbstractListModel(parent), m_rowType(rowType)
{}

QVariant HomeSectionModel::read(int row, int property) const
{
    if (row < 0 || row >= rowCount() || property < m_rowType.propertyOffset())
        return {};
    return m_rowType.property(property).readOnGadget(rowAt(row));
}

QVariant HomeSectionModel::value(int row, const QString &name) const
{
    return read(row, m_rowType.indexOfProperty(name.toUtf8().constData()));
}

QVariant HomeSectionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int property = m_rowType.propertyOffset() + role - (Qt::UserRole + 1);
    if (property >= m_rowType.propertyCount())
        return {};
    return read(index.row(), property);
}

QHash<int, QByteArray> HomeSectionModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int p = m_rowType.propertyOffset(); p < m_rowType.propertyCount(); ++p)
        names.insert(Qt::UserRole + 1 + p - m_rowType.propertyOffset(), m_rowType.property(p).name());
    return names;
}
