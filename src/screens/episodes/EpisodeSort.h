#pragma once

#include <QList>
#include <QString>
#include <optional>

// The grid's orders, in chip order.
enum class EpisodeSort { recent, views, likes };

const QList<EpisodeSort> &allEpisodeSorts();
QString episodeSortRawValue(EpisodeSort sort);
QString episodeSortLabel(EpisodeSort sort);
std::optional<EpisodeSort> episodeSortFromRawValue(const QString &raw); // exact match
