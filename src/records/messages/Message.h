#pragma once

#include "JsonReader.h"

#include <QList>
#include <QString>
#include <optional>

// One member's reaction to a message; any reaction text decodes.
struct MessageReaction
{
    QString uid;
    QString reaction;

    static MessageReaction fromJson(const JsonObject &o);
};

// The episode attached to a message.
struct MessageEpisode
{
    QString title;
    std::optional<QString> thumbnail;

    static MessageEpisode fromJson(const JsonObject &o);
};

// One direct message. Times stay the site's text; an absent reaction list stays absent
// rather than empty, and an absent edit flag means not edited.
struct Message
{
    qint64 id = 0;
    QString senderUID;
    QString body;
    bool isMine = false;
    bool isRead = false;
    std::optional<QString> status;
    std::optional<QString> deliveredAt;
    std::optional<QString> episodeID;
    std::optional<MessageEpisode> episode;
    std::optional<QList<MessageReaction>> reactions;
    std::optional<bool> wasEdited;
    std::optional<QString> editedAt;
    QString createdAt;

    static Message fromJson(const JsonObject &o);
};
