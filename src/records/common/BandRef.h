#pragma once

#include "JsonFields.h"

#include <QHash>
#include <QString>

// The short band reference that an episode record carries (the player's band chips).
struct BandRef
{
    QString slug;
    QString name;

    QString id() const { return slug; }
    bool operator==(const BandRef &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"slug", &BandRef::slug),
        JsonField::required(u"name", &BandRef::name),
    };
};

size_t qHash(const BandRef &ref, size_t seed = 0);

// The band of one episode in the episode-to-band map.
struct BandMapEntry
{
    QString name;
    QString slug;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"name", &BandMapEntry::name),
        JsonField::required(u"slug", &BandMapEntry::slug),
    };
};

// Episode id → its band ("bands-map.php").
using BandMap = QHash<QString, BandMapEntry>;
