#pragma once

#include "JsonReader.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// One recently watched episode, as kept by WatchHistoryStore and stored in the app's settings.
struct WatchHistoryEntry
{
    Q_GADGET
    Q_PROPERTY(QString videoId MEMBER videoId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString thumbnailURL READ thumbnailText CONSTANT) // empty when there is none
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(QDateTime lastWatched MEMBER lastWatched CONSTANT)
public:
    QString videoId;
    QString title;
    std::optional<QString> thumbnailURL;
    double progress = 0;
    QDateTime lastWatched;

    QString thumbnailText() const { return thumbnailURL.value_or(QString()); }

    // "lastWatched" must be a number (seconds since 2001); a text date fails like any wrong kind.
    static WatchHistoryEntry fromJson(const JsonObject &o);
    // No object when the entry cannot be written as JSON (a progress that is not finite).
    std::optional<QJsonObject> toJson() const;

    bool operator==(const WatchHistoryEntry &) const = default;
};
