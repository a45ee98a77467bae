/*
 * Reads both keys as optional, so an object with neither still decodes.
 */
#include "GenericOKResponse.h"

GenericOKResponse GenericOKResponse::fromJson(const JsonObject &o)
{
    GenericOKResponse r;
    r.ok = o.optional<bool>(u"ok");
    r.error = o.optional<QString>(u"error");
    return r;
}
