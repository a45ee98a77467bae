#pragma once

#include "JsonFields.h"

// The update feed's reply: the newest version and where to download it.
struct UpdateManifest
{
    QString version;
    QString downloadURL;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"version", &UpdateManifest::version),
        JsonField::required(u"download_url", &UpdateManifest::downloadURL),
    };
};
