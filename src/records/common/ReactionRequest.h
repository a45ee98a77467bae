#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A reaction on an episode comment, forum topic or forum comment; no reaction withdraws the member's own.
struct ReactionRequest
{
    QString itemType;
    qint64 itemId = 0;
    std::optional<QString> reaction;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"item_type", itemType);
        o.insert(u"item_id", itemId);
        if (reaction)
            o.insert(u"reaction", *reaction);
        return o;
    }
};
