#pragma once

#include "JsonReader.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A member as the mention search, the new-message member search and the follower lists give it.
struct MentionSuggestion
{
    QString uid;
    QString handle; // without "@"
    std::optional<QString> displayName;
    std::optional<QString> photoUrl;

    static MentionSuggestion fromJson(const JsonObject &o);
    QJsonObject toJson() const; // absent fields leave their keys out
};

// {"users": [...]}: one member that fails to decode fails the whole reply.
struct MentionSearchResponse
{
    QList<MentionSuggestion> users;

    static MentionSearchResponse fromJson(const JsonObject &o);
};
