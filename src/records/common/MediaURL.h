#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The URL of an image or media reference from a record: texts that begin with "http" are used
// as they stand, site paths are joined to the site base URL (origin, no trailing "/").
std::optional<QUrl> mediaURL(const QString &text, const QUrl &siteBaseURL);

// A band's picture: the site base URL with the record's `heroImage` glued on as given (no
// separator, no media rule), so an empty one gives the base itself. None without `heroImage`,
// when the text does not parse, or when it does not name a web address.
std::optional<QUrl> bandImageURL(const std::optional<QString> &heroImage, const QUrl &siteBaseURL);

// A guest's picture: `mediaURL` of `avatarImage` when the record has one (an empty one gives
// none), else of `linkedPhotoUrl`. Only web addresses.
std::optional<QUrl> guestAvatarURL(const std::optional<QString> &avatarImage,
                                   const std::optional<QString> &linkedPhotoUrl, const QUrl &siteBaseURL);
