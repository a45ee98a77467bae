#pragma once

#include <QtQml/qqmlregistration.h>

#include "KeyedListModel.h"
#include "Message.h"

inline qint64 rowKey(const Message &m)
{
    return m.id;
}

// The messages of an open thread for the view, oldest first, with what each bubble draws.
// A reload changes only the rows that differ.
class MessageListModel : public KeyedListModel<Message>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a thread's model")
public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        BodyRole,
        IsMineRole,
        CreatedAtRole,
        WasEditedRole,
        DeliveryMarkRole, // the symbol; empty for the partner's messages
        IsReadMarkRole,
        ReactionsRole, // one emoji (or unknown key) per entry, in list order
        AccessibleTextRole,
    };

    using KeyedListModel::KeyedListModel;

    const QList<Message> &messages() const { return rows(); }
    void setMessages(const QList<Message> &messages) { replaceRows(messages); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
