#pragma once

#include "JsonReader.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One comment of a topic's thread. Unlike the topic records nothing defaults here.
struct VazaVarComment
{
    qint64 id = 0;
    std::optional<qint64> parentId;
    qint64 depth = 0;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    QString uid;
    std::optional<QString> handle;
    QString body;
    qint64 voteScore = 0;
    std::optional<bool> wasEdited;
    QDateTime createdAt;
    std::optional<qint64> replyCount;
    std::optional<qint64> shareCount;
    std::optional<bool> topContributor;

    static VazaVarComment fromJson(const JsonObject &o);
};
