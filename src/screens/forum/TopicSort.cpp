/*
 * Converts the topic list's sorts and categories to raw strings and labels, and raw strings back
 * to enumerators. Parsing has no table of its own: it walks the ordered list and compares each
 * entry's raw value, so an enumerator left out of its list could not be parsed back.
 */
#include "TopicSort.h"

const QList<TopicSort> &allTopicSorts()
{
    // VazaVarViewModel checks an index against this list's size and then casts it to TopicSort, so
    // order and count must match the enum.
    static const QList<TopicSort> sorts{TopicSort::recent, TopicSort::new_, TopicSort::popular,
                                        TopicSort::hot, TopicSort::active};
    return sorts;
}

QString topicSortRawValue(TopicSort sort)
{
    // With no default case, a compiler can warn about an enumerator that was forgotten; `recent`
    // doubles as the result for anything unmatched.
    switch (sort) {
    case TopicSort::new_:
        return QStringLiteral("new");
    case TopicSort::popular:
        return QStringLiteral("popular");
    case TopicSort::hot:
        return QStringLiteral("hot");
    case TopicSort::active:
        return QStringLiteral("active");
    case TopicSort::recent:
        break;
    }
    return QStringLiteral("recent");
}

QString topicSortLabel(TopicSort sort)
{
    QString raw = topicSortRawValue(sort);
    // Needs a string that is not empty, which each path of topicSortRawValue() returns: "hot"
    // becomes "Hot".
    raw[0] = raw.at(0).toUpper();
    return raw;
}

std::optional<TopicSort> topicSortFromRawValue(const QString &raw)
{
    for (TopicSort sort : allTopicSorts())
        if (topicSortRawValue(sort) == raw)
            return sort;
    return std::nullopt;
}

const QList<TopicCategory> &allTopicCategories()
{
    static const QList<TopicCategory> categories{TopicCategory::all, TopicCategory::episodes,
                                                 TopicCategory::updates};
    return categories;
}

QString topicCategoryRawValue(TopicCategory category)
{
    switch (category) {
    case TopicCategory::episodes:
        return QStringLiteral("episodes");
    case TopicCategory::updates:
        return QStringLiteral("updates");
    case TopicCategory::all:
        break;
    }
    return QStringLiteral("all");
}

QString topicCategoryLabel(TopicCategory category)
{
    // Written out rather than derived as for the sorts, because "updates" reads "Site Updates" and
    // "all" reads "Vaza Var".
    switch (category) {
    case TopicCategory::episodes:
        return QStringLiteral("Episodes");
    case TopicCategory::updates:
        return QStringLiteral("Site Updates");
    case TopicCategory::all:
        break;
    }
    return QStringLiteral("Vaza Var");
}

std::optional<TopicCategory> topicCategoryFromRawValue(const QString &raw)
{
    for (TopicCategory category : allTopicCategories())
        if (topicCategoryRawValue(category) == raw)
            return category;
    // An unknown value is not turned into `all`; the caller picks the fallback.
    return std::nullopt;
}
