#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// A list model of records with an identity (`rowKey(record)`), brought to a new list with row
// signals for what changed only: rows that stay keep their delegates, so a periodic reload of an
// unchanged list costs a comparison per row and no rebuilt rows.
template <typename T> class KeyedListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<T> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    void replaceRows(const QList<T> &next)
    {
        using Key = decltype(rowKey(std::declval<T>()));
        // How often each key still occurs at or after `row`, so a key that is gone is known
        // without a scan.
        QHash<Key, int> ahead;
        for (const T &r : m_rows)
            ++ahead[rowKey(r)];
        qsizetype row = 0;
        qsizetype i = 0;
        while (i < next.size()) {
            if (ahead.value(rowKey(next.at(i))) == 0) {
                qsizetype end = i + 1;
                while (end < next.size() && ahead.value(rowKey(next.at(end))) == 0)
                    ++end;
                beginInsertRows({}, int(row), int(row + end - i - 1));
                for (qsizetype k = i; k < end; ++k)
                    m_rows.insert(row++, next.at(k));
                endInsertRows();
                i = end;
                continue;
            }
            const auto key = rowKey(next.at(i));
            qsizetype found = row;
            while (rowKey(m_rows.at(found)) != key)
                ++found;
            if (found > row) {
                beginRemoveRows({}, int(row), int(found - 1));
                for (qsizetype k = row; k < found; ++k)
                    --ahead[rowKey(m_rows.at(k))];
                m_rows.remove(row, found - row);
                endRemoveRows();
            }
            --ahead[key];
            if (!(m_rows.at(row) == next.at(i))) {
                m_rows[row] = next.at(i);
                Q_EMIT dataChanged(index(int(row)), index(int(row)));
            }
            ++row;
            ++i;
        }
        if (row < m_rows.size()) {
            beginRemoveRows({}, int(row), int(m_rows.size() - 1));
            m_rows.remove(row, m_rows.size() - row);
            endRemoveRows();
        }
    }

protected:
    const T *rowAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows.at(index.row()) : nullptr;
    }

private:
    QList<T> m_rows;
};
