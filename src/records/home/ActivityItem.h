#pragma once

#include "JsonFields.h"

#include <QString>

// One entry of the signed-in member's Following activity. `timeAgo` is the site's own wording,
// shown as sent.
struct ActivityItem
{
    qint64 id = 0;
    QString type;
    QString actorName;
    QString summary;
    QString timeAgo;

    // Read in the site's key order, so the first faulty key of a reply is the one reported.
    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &ActivityItem::id),
        JsonField::required(u"type", &ActivityItem::type),
        JsonField::required(u"summary", &ActivityItem::summary),
        JsonField::required(u"actor_name", &ActivityItem::actorName),
        JsonField::required(u"time_ago", &ActivityItem::timeAgo),
    };
};
