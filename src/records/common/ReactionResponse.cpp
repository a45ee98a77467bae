/*
 * Maps a wire key to its counter; nullopt means either an unknown key or a count that was not
 * sent.
 */
#include "ReactionResponse.h"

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
