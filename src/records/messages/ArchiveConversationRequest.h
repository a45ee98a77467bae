#pragma once

#include <QJsonObject>
#include <QString>

// Archives the conversation with one partner.
struct ArchiveConversationRequest
{
    QString partnerUid;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"partner_uid", partnerUid);
        return o;
    }
};
