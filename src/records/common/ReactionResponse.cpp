#include "ReactionResponse.h"

ReactionCounts ReactionCounts::fromJson(const JsonObject &o)
{
    ReactionCounts c;
    c.fire = o.optional<qint64>(u"fire");
    c.rock = o.optional<qint64>(u"rock");
    c.mindBlown = o.optional<qint64>(u"mind_blown");
    c.laugh = o.optional<qint64>(u"laugh");
    return c;
}

std::optional<qint64> ReactionCounts::count(const QString &key) const
{
    if (key == u"fire")
        return fire;
    if (key == u"rock")
        return rock;
    if (key == u"mind_blown")
        return mindBlown;
    if (key == u"laugh")
        return laugh;
    return std::nullopt;
}

ReactionResponse ReactionResponse::fromJson(const JsonObject &o)
{
    ReactionResponse r;
    r.counts = o.required<ReactionCounts>(u"counts");
    r.myReaction = o.optional<QString>(u"my_reaction");
    return r;
}
