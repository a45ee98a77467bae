#pragma once

#include <QJsonObject>
#include <QString>

// New text for a forum comment.
struct EditCommentRequest
{
    qint64 commentId = 0;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"comment_id", commentId);
        o.insert(u"body", body);
        return o;
    }
};
