#pragma once

#include "JsonFields.h"

#include <QList>
#include <QString>
#include <optional>

// One member the signed-in member has blocked.
struct BlockedUser
{
    QString uid;
    std::optional<QString> handle;
    std::optional<QString> displayName;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &BlockedUser::uid),
        JsonField::optional(u"handle", &BlockedUser::handle),
        JsonField::optional(u"display_name", &BlockedUser::displayName),
    };
};

// "messages/blocked.php": the whole list at once; one bad entry fails it.
struct BlockedUsersResponse
{
    QList<BlockedUser> users;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"users", &BlockedUsersResponse::users),
    };
};
