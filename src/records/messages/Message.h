#pragma once

#include "JsonFields.h"

#include <QList>
#include <QString>
#include <optional>

// One member's reaction to a message; any reaction text decodes.
struct MessageReaction
{
    QString uid;
    QString reaction;

    bool operator==(const MessageReaction &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &MessageReaction::uid),
        JsonField::required(u"reaction", &MessageReaction::reaction),
    };
};

// The episode attached to a message.
struct MessageEpisode
{
    QString title;
    std::optional<QString> thumbnail;

    bool operator==(const MessageEpisode &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"title", &MessageEpisode::title),
        JsonField::optional(u"thumbnail", &MessageEpisode::thumbnail),
    };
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

    bool operator==(const Message &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &Message::id),
        JsonField::required(u"sender_uid", &Message::senderUID),
        JsonField::required(u"body", &Message::body),
        JsonField::required(u"is_mine", &Message::isMine),
        JsonField::required(u"is_read", &Message::isRead),
        JsonField::optional(u"status", &Message::status),
        JsonField::optional(u"delivered_at", &Message::deliveredAt),
        JsonField::optional(u"episode_id", &Message::episodeID),
        JsonField::optional(u"episode", &Message::episode),
        JsonField::optional(u"reactions", &Message::reactions),
        JsonField::optional(u"was_edited", &Message::wasEdited),
        JsonField::optional(u"edited_at", &Message::editedAt),
        JsonField::required(u"created_at", &Message::createdAt),
    };
};
