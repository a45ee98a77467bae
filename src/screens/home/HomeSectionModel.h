#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rows of one dashboard section: each row a map from role name to value, the role names
// fixed when the model is made. The home screen's sections are short lists that change a few
// times per load, so a changed list resets the model and an unchanged one does nothing.
class HomeSectionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the home screen's model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    HomeSectionModel(const QByteArrayList &roles, QObject *parent = nullptr);

    const QList<QVariantMap> &rows() const { return m_rows; }
    void setRows(const QList<QVariantMap> &rows);
    int count() const { return int(m_rows.size()); }
    // The value of role `name` in `row`; invalid outside the list.
    Q_INVOKABLE QVariant value(int row, const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};
