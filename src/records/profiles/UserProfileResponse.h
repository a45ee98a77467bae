#pragma once

#include "UserProfile.h"

// "vazavar/user-profile.php": the profile always sits under "profile".
struct UserProfileResponse
{
    UserProfile profile;

    static UserProfileResponse fromJson(const JsonObject &o);
};
