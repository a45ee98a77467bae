#pragma once

#include "JsonReader.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A comment written on the site under an episode; the body is forum markup.
struct VideoComment
{
    qint64 id = 0;
    QString body;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    std::optional<QDateTime> postedAt;
    std::optional<qint64> likeCount;

    static VideoComment fromJson(const JsonObject &o);
};
