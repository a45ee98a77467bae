/*
 * A plain value record for one notification, paired with a compile-time table that maps each JSON
 * key to the member holding its value. The required entries point at plain members and the
 * optional ones at std::optional members, so a field that changes from one kind to the other needs
 * both its declaration and its table entry changed.
 */
#pragma once

#include "JsonFields.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One notification. "target_id" is a number and "context_id" a text on the wire; only the
// creation time goes through the date rules. `isRead` changes in the screen's own copy.
struct AppNotification
{
    qint64 id = 0;
    QString type;
    std::optional<QString> actorName;
    std::optional<QString> actorPhoto;
    std::optional<QString> targetType;
    std::optional<qint64> targetId;
    std::optional<QString> contextId;
    std::optional<QString> contextTitle;
    std::optional<QString> bodyPreview;
    std::optional<qint64> milestone;
    bool isRead = false;
    std::optional<QDateTime> createdAt;
    std::optional<QString> url;

    // The keys id, type and is_read have to be present; the other keys may be missing, which
    // leaves their members empty. An empty `milestone` is therefore different from a milestone of
    // 0.
    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &AppNotification::id),
        JsonField::required(u"type", &AppNotification::type),
        JsonField::optional(u"actor_name", &AppNotification::actorName),
        JsonField::optional(u"actor_photo", &AppNotification::actorPhoto),
        JsonField::optional(u"target_type", &AppNotification::targetType),
        JsonField::optional(u"target_id", &AppNotification::targetId),
        JsonField::optional(u"context_id", &AppNotification::contextId),
        JsonField::optional(u"context_title", &AppNotification::contextTitle),
        JsonField::optional(u"body_preview", &AppNotification::bodyPreview),
        JsonField::optional(u"milestone", &AppNotification::milestone),
        JsonField::required(u"is_read", &AppNotification::isRead),
        JsonField::optional(u"created_at", &AppNotification::createdAt),
        JsonField::optional(u"url", &AppNotification::url),
    };
};
