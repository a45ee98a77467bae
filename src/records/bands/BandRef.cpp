/*
 * Decodes the two short band records and hashes a reference over the same two fields its equality
 * compares.
 */
#include "BandRef.h"

BandRef BandRef::fromJson(const JsonObject &o)
{
    return {o.required<QString>(u"slug"), o.required<QString>(u"name")};
}

size_t qHash(const BandRef &ref, size_t seed)
{
    return qHashMulti(seed, ref.slug, ref.name);
}

BandMapEntry BandMapEntry::fromJson(const JsonObject &o)
{
    // Name comes before slug here, the reverse of BandRef; both are strings, so a swap would
    // compile.
    return {o.required<QString>(u"name"), o.required<QString>(u"slug")};
}
