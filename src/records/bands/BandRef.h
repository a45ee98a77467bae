#pragma once

#include "JsonReader.h"

#include <QHash>
#include <QString>

// The short band reference that an episode record carries (the player's band chips).
struct BandRef
{
    QString slug;
    QString name;

    QString id() const { return slug; }
    bool operator==(const BandRef &) const = default;

    static BandRef fromJson(const JsonObject &o);
};

size_t qHash(const BandRef &ref, size_t seed = 0);

// The band of one episode in the episode-to-band map.
struct BandMapEntry
{
    QString name;
    QString slug;

    static BandMapEntry fromJson(const JsonObject &o);
};

// Episode id → its band ("bands-map.php").
using BandMap = QHash<QString, BandMapEntry>;
