#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// The other member of an open message thread.
struct ThreadPartner
{
    QString uid;
    std::optional<QString> handle;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    bool isOnline = false;
    std::optional<QString> lastSeen;

    static ThreadPartner fromJson(const JsonObject &o);
};
