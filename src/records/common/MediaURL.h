#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The URL of an image or media reference from a record: texts that begin with "http" are used
// as they stand, site paths are joined to the site base URL (origin, no trailing "/").
std::optional<QUrl> mediaURL(const QString &text, const QUrl &siteBaseURL);
