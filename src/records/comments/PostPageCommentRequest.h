#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A new comment on a band or guest page (`pageType` "band" or "guest"), or a reply.
struct PostPageCommentRequest
{
    QString pageType;
    qint64 pageId = 0;
    QString body;
    std::optional<qint64> parentId;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"page_type", pageType);
        o.insert(u"page_id", pageId);
        o.insert(u"body", body);
        if (parentId)
            o.insert(u"parent_id", *parentId);
        return o;
    }
};
