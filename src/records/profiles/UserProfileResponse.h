#pragma once

#include "JsonFields.h"
#include "UserProfile.h"

// "vazavar/user-profile.php": the profile always sits under "profile".
struct UserProfileResponse
{
    UserProfile profile;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"profile", &UserProfileResponse::profile),
    };
};
