#pragma once

#include "JsonFields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// A guest in the guest list: a person, or one of the show's dogs.
struct Guest
{
    qint64 id = 0;
    QString name;
    QString slug;
    qint64 episodeCount = 0;
    bool isDog = false;
    std::optional<QString> bioPreview;
    std::optional<QString> linkedUid;
    std::optional<QString> avatarImage;
    std::optional<QString> linkedPhotoUrl;

    static Guest fromJson(const JsonObject &o);

    // The site sends the dog flag as a number or a boolean; missing or null is false.
    static bool readDogFlag(const JsonObject &o);
};

// One guest of an episode in the episode-to-guest map.
struct GuestMapEntry
{
    QString name;
    QString slug;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"name", &GuestMapEntry::name),
        JsonField::required(u"slug", &GuestMapEntry::slug),
    };
};

// Episode id → its guests ("guests-map.php").
using GuestMap = QHash<QString, QList<GuestMapEntry>>;
