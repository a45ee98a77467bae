#pragma once

#include "JsonReader.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A forum topic in lists. Counters and the pinned and locked flags default when missing or
// null; the creation and last-activity times go through the date rules.
struct VazaVarTopic
{
    qint64 id = 0;
    QString uid;
    std::optional<QString> category;
    std::optional<QString> handle;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    QString title;
    std::optional<QString> bodyPreview;
    std::optional<bool> bodyTruncated;
    qint64 voteScore = 0;
    qint64 commentCount = 0;
    qint64 viewCount = 0;
    std::optional<QString> videoId;
    std::optional<qint64> photoCount;
    std::optional<QString> firstThumbURL;
    QDateTime createdAt;
    std::optional<QDateTime> lastActivityAt;
    std::optional<bool> wasEdited;
    bool isPinned = false;
    bool isLocked = false;
    std::optional<bool> isTopContributor;
    std::optional<bool> isBot;

    static VazaVarTopic fromJson(const JsonObject &o);
};
