#pragma once

#include "FanPhoto.h"

#include <QUrl>
#include <optional>

// The addresses of a fan photo that the gallery and the lightbox show and share. Only web
// addresses (http, https) are ever loaded or opened; any other gives an empty URL.

// A media path of a photo record as a web address.
QUrl photoWebURL(const std::optional<QString> &mediaPath, const QUrl &siteBaseURL);
// The full-size image: `origUrl` when the record has one (even one that gives no address),
// else `photoUrl`.
QUrl photoImageURL(const FanPhoto &photo, const QUrl &siteBaseURL);
// The photo's page: the site base URL, "/fan-photos/" and the id.
QString photoPageLink(const FanPhoto &photo, const QUrl &siteBaseURL);
// Display name, else handle, else "Anonymous": only absent names fall back.
QString photoUploaderName(const FanPhoto &photo);
QString photoAccessibleText(const FanPhoto &photo);
