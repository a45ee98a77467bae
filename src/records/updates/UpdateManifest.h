#pragma once

#include "JsonReader.h"

// The update feed's reply: the newest version and where to download it.
struct UpdateManifest
{
    QString version;
    QString downloadURL;

    static UpdateManifest fromJson(const JsonObject &o)
    {
        return {o.required<QString>(u"version"), o.required<QString>(u"download_url")};
    }
};
