#pragma once

#include "JsonFields.h"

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

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &MentionSuggestion::uid),
        JsonField::required(u"handle", &MentionSuggestion::handle),
        JsonField::optional(u"display_name", &MentionSuggestion::displayName),
        JsonField::optional(u"photo_url", &MentionSuggestion::photoUrl),
    };
    QJsonObject toJson() const { return JsonField::encode(*this); } // absent fields leave their keys out
};

// {"users": [...]}: one member that fails to decode fails the whole reply.
struct MentionSearchResponse
{
    QList<MentionSuggestion> users;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"users", &MentionSearchResponse::users),
    };
};
