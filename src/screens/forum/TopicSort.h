#pragma once

#include <QList>
#include <QString>
#include <optional>

// The orders of the topic list, in chip order. The raw value is the "sort" of the query.
enum class TopicSort { recent, new_, popular, hot, active };

const QList<TopicSort> &allTopicSorts();
QString topicSortRawValue(TopicSort sort);
QString topicSortLabel(TopicSort sort); // the raw value with its first letter capitalised
std::optional<TopicSort> topicSortFromRawValue(const QString &raw); // exact match

// The category filter of the topic list, in chip order. `all` sends no "category".
enum class TopicCategory { all, episodes, updates };

const QList<TopicCategory> &allTopicCategories();
QString topicCategoryRawValue(TopicCategory category);
QString topicCategoryLabel(TopicCategory category);
std::optional<TopicCategory> topicCategoryFromRawValue(const QString &raw); // exact match
