#pragma once

#include "JsonFields.h"

#include <QString>

// A report of a forum topic or comment.
struct ReportRequest
{
    QString targetType;
    qint64 targetId = 0;
    QString reason;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"target_type", &ReportRequest::targetType),
        JsonField::required(u"target_id", &ReportRequest::targetId),
        JsonField::required(u"reason", &ReportRequest::reason),
    };
};
