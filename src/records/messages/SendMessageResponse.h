#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// The message as the server stored it; its time stays the site's text.
struct SentMessage
{
    qint64 id = 0;
    QString body;
    std::optional<QString> episodeID;
    QString createdAt;

    static SentMessage fromJson(const JsonObject &o);
};

// "messages/send.php".
struct SendMessageResponse
{
    bool ok = false;
    SentMessage message;

    static SendMessageResponse fromJson(const JsonObject &o);
};
