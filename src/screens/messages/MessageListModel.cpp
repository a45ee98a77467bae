/*
 * Turns one Message into the values a chat bubble draws, by role, for a QML view. The row comes
 * from the base class, and marks and emoji come from the shared helpers, so bubbles agree with the
 * conversation list.
 */
#include "MessageListModel.h"

#include "MessageMarks.h"

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    const Message *m = rowAt(index);
    if (!m)
        return {};
    switch (role) {
    case MessageIdRole:
        // QML numbers are doubles, so the 64-bit id is handed over as one; ids stay exact up to
        // 2^53.
        return double(m->id);
    case BodyRole:
        return m->body;
    case IsMineRole:
        return m->isMine;
    case CreatedAtRole:
        return m->createdAt;
    case WasEditedRole:
        return m->wasEdited.value_or(false);
    case DeliveryMarkRole:
        return m->isMine ? deliveryMarkSymbol(m->status) : QString();
    case IsReadMarkRole:
        return m->isMine && m->status == u"read";
    // A message without a reaction list gives an empty string list. Entries are not merged, so the
    // same reaction given twice appears twice.
    case ReactionsRole: {
        QStringList emoji;
        for (const MessageReaction &r : m->reactions.value_or(QList<MessageReaction>()))
            emoji.append(reactionEmoji(r.reaction));
        return emoji;
    }
    // An own message "Hi" that was edited reads "You: Hi, <createdAt>, edited"; the partner's has
    // no prefix. The time is the message's text as it came, not reformatted.
    case AccessibleTextRole: {
        QString text =
            (m->isMine ? QStringLiteral("You: ") : QString()) + m->body + QStringLiteral(", ") + m->createdAt;
        if (m->wasEdited.value_or(false))
            text += QStringLiteral(", edited");
        return text;
    }
    }
    return {};
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {
        {MessageIdRole, "messageId"},   {BodyRole, "body"},           {IsMineRole, "isMine"},
        {CreatedAtRole, "createdAt"},   {WasEditedRole, "wasEdited"}, {DeliveryMarkRole, "deliveryMark"},
        {IsReadMarkRole, "isReadMark"}, {ReactionsRole, "reactions"}, {AccessibleTextRole, "accessibleText"}};
}
