/*
 * Reads the required "liked_ids" list straight into the record's only field.
 */
#include "LikedIdsResponse.h"

LikedIdsResponse LikedIdsResponse::fromJson(const JsonObject &o)
{
    return {o.required<QStringList>(u"liked_ids")};
}
