#pragma once

#include "JsonReader.h"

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

    static AppNotification fromJson(const JsonObject &o);
};
