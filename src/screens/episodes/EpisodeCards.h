#pragma once

#include "BandEpisode.h"

#include <QUrl>
#include <QVariantList>
#include <optional>

// An address as the site sends it, parsed unchanged; empty unless it is a web address, so
// nothing else ever loads or opens.
QUrl webAddress(const std::optional<QString> &text);

// The episode tiles of a band or guest page: title, thumbnail, views with the locale's
// grouping, fires as a plain number.
QVariantList episodeCards(const QList<BandEpisode> &episodes);
