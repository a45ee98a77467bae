/*
 * Feeds the conversation list's rows to QML by turning one Conversation into the values a row
 * draws. A view reads the names from roleNames once, then calls data per row and role; data
 * fetches the row through the base class and works out texts, marks and the avatar address on each
 * call, so nothing derived is stored. The site's base URL is the only state kept here, and it
 * serves just to build avatar addresses.
 */
#include "ConversationListModel.h"

#include "MessageMarks.h"

ConversationListModel::ConversationListModel(QUrl siteBaseURL, QObject *parent)
    : KeyedListModel(parent), m_siteBaseURL(std::move(siteBaseURL))
{}

QString ConversationListModel::displayName(const Conversation &c)
{
    return c.partnerName.value_or(c.partnerHandle.value_or(QStringLiteral("User")));
}

QVariant ConversationListModel::data(const QModelIndex &index, int role) const
{
    const Conversation *c = rowAt(index);
    // An index without a row gives an invalid QVariant, as an unknown role does at the end.
    if (!c)
        return {};
    switch (role) {
    case PartnerUIDRole:
        return c->partnerUID;
    case NameRole:
        return displayName(*c);
    case AvatarRole:
        return avatarURL(c->partnerPhoto, m_siteBaseURL);
    case HasPhotoRole:
        return !avatarURL(c->partnerPhoto, m_siteBaseURL).isEmpty();
    case IsOnlineRole:
        return c->isOnline;
    case LastMessageRole:
        return c->lastMessage;
    case LastMessageAtRole:
        return c->lastMessageAt;
    case DeliveryMarkRole:
        // Delivery marks describe the member's own messages, so a last message from the partner
        // yields an empty string, not the plain check.
        return c->lastMessageIsMine ? deliveryMarkSymbol(c->lastMessageStatus) : QString();
    case IsReadMarkRole:
        return c->lastMessageIsMine && c->lastMessageStatus == u"read";
    case UnreadCountRole:
        return c->unreadCount;
    case UnreadTextRole:
        // Zero gives an empty text, so the badge has nothing to draw; 3 gives "3".
        return c->unreadCount > 0 ? QString::number(c->unreadCount) : QString();
    // Builds one sentence for assistive tools. Name "Ann", online, 2 unread, last message "Hi"
    // gives "Ann, online, 2 unread: Hi"; offline with none unread gives "Ann: Hi".
    case AccessibleTextRole: {
        QString text = displayName(*c);
        if (c->isOnline)
            text += QStringLiteral(", online");
        if (c->unreadCount > 0)
            text += QStringLiteral(", %1 unread").arg(c->unreadCount);
        return text + QStringLiteral(": ") + c->lastMessage;
    }
    }
    return {};
}

QHash<int, QByteArray> ConversationListModel::roleNames() const
{
    // Delegates bind to these strings, so renaming one here means renaming it in QML too.
    return {{PartnerUIDRole, "partnerUID"},
            {NameRole, "name"},
            {AvatarRole, "avatar"},
            {HasPhotoRole, "hasPhoto"},
            {IsOnlineRole, "isOnline"},
            {LastMessageRole, "lastMessage"},
            {LastMessageAtRole, "lastMessageAt"},
            {DeliveryMarkRole, "deliveryMark"},
            {IsReadMarkRole, "isReadMark"},
            {UnreadCountRole, "unreadCount"},
            {UnreadTextRole, "unreadText"},
            {AccessibleTextRole, "accessibleText"}};
}
