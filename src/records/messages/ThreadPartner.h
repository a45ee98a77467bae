/*
 * Holds the partner shown with an open thread, mapped to JSON by one table.
 */
#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// The other member of an open message thread.
struct ThreadPartner
{
    QString uid;
    // Any of the three profile values may be missing, so a display needs a fallback to uid.
    std::optional<QString> handle;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    bool isOnline = false;
    // Text, not a QDateTime; empty when the site gives no time.
    std::optional<QString> lastSeen;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &ThreadPartner::uid),
        JsonField::optional(u"handle", &ThreadPartner::handle),
        JsonField::optional(u"display_name", &ThreadPartner::displayName),
        JsonField::optional(u"photo_url", &ThreadPartner::photoURL),
        JsonField::required(u"is_online", &ThreadPartner::isOnline),
        JsonField::optional(u"last_seen", &ThreadPartner::lastSeen),
    };
};
