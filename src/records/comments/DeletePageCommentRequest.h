#pragma once

#include <QJsonObject>
#include <QString>

// Removal of a page comment.
struct DeletePageCommentRequest
{
    qint64 id = 0;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"id", id);
        return o;
    }
};
