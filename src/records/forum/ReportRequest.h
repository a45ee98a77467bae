#pragma once

#include <QJsonObject>
#include <QString>

// A report of a forum topic or comment.
struct ReportRequest
{
    QString targetType;
    qint64 targetId = 0;
    QString reason;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"target_type", targetType);
        o.insert(u"target_id", targetId);
        o.insert(u"reason", reason);
        return o;
    }
};
