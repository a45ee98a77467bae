#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaObject>
#include <QtQml/qqmlregistration.h>

// The rows of one dashboard section, each row a gadget whose properties are the section's roles.
// The home screen's sections are short lists that change a few times per load, so a changed list
// resets the model and an unchanged one does nothing.
class HomeSectionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the home screen's model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    int count() const { return rowCount(); }
    // The value of role `name` in `row`; invalid outside the list.
    Q_INVOKABLE QVariant value(int row, const QString &name) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

protected:
    HomeSectionModel(const QMetaObject &rowType, QObject *parent);
    // The gadget at `row`, which lies inside the list.
    virtual const void *rowAt(int row) const = 0;

private:
    QVariant read(int row, int property) const;

    const QMetaObject &m_rowType;
};

// A dashboard section of `Row`s, a Q_GADGET compared with ==.
template <typename Row> class HomeSection final : public HomeSectionModel
{
public:
    explicit HomeSection(QObject *parent = nullptr) : HomeSectionModel(Row::staticMetaObject, parent) {}

    const QList<Row> &rows() const { return m_rows; }
    void setRows(const QList<Row> &rows)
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

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    const void *rowAt(int row) const override { return &m_rows.at(row); }

private:
    QList<Row> m_rows;
};
