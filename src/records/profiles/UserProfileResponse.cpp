/*
 * Unwraps the required profile object into the returned aggregate.
 */
#include "UserProfileResponse.h"

UserProfileResponse UserProfileResponse::fromJson(const JsonObject &o)
{
    return {o.required<UserProfile>(u"profile")};
}
