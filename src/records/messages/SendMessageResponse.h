/*
 * Models the reply to sending a message: a success flag around the stored message. Both are
 * required.
 */
#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// The message as the server stored it; its time stays the site's text.
struct SentMessage
{
    // The id given in the reply, the same type as the message ids used by the edit and read
    // requests.
    qint64 id = 0;
    QString body;
    std::optional<QString> episodeID;
    QString createdAt;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &SentMessage::id),
        JsonField::required(u"body", &SentMessage::body),
        JsonField::optional(u"episode_id", &SentMessage::episodeID),
        JsonField::required(u"created_at", &SentMessage::createdAt),
    };
};

// "messages/send.php".
struct SendMessageResponse
{
    // Starts false, so an unread record does not look like a success.
    bool ok = false;
    SentMessage message;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &SendMessageResponse::ok),
        JsonField::required(u"message", &SendMessageResponse::message),
    };
};
