#pragma once

#include "Conversation.h"
#include "KeyedListModel.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

inline QString rowKey(const Conversation &c)
{
    return c.partnerUID;
}

// The conversation list for the view: one row per partner with what its row draws. A reload
// changes only the rows that differ.
class ConversationListModel : public KeyedListModel<Conversation>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the messages screen's model")
public:
    enum Role {
        PartnerUIDRole = Qt::UserRole + 1,
        NameRole,
        AvatarRole, // empty when no picture can be loaded
        HasPhotoRole,
        IsOnlineRole,
        LastMessageRole,
        LastMessageAtRole,
        DeliveryMarkRole, // the symbol; empty for the partner's last message
        IsReadMarkRole,
        UnreadCountRole,
        UnreadTextRole,
        AccessibleTextRole,
    };

    explicit ConversationListModel(QUrl siteBaseURL, QObject *parent = nullptr);

    const QList<Conversation> &conversations() const { return rows(); }
    void setConversations(const QList<Conversation> &conversations) { replaceRows(conversations); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The partner's name, else handle, else "User"; an empty name does not fall back.
    static QString displayName(const Conversation &conversation);

private:
    QUrl m_siteBaseURL;
};
