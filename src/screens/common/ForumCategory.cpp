/*
 * Turns a forum category key into a label, from a fixed table or, failing that, from the key's own
 * words.
 */
#include "ForumCategory.h"

#include <QHash>

QString forumCategoryDisplayName(const QString &key)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("general"), QStringLiteral("General")},
        {QStringLiteral("episodes"), QStringLiteral("Episode Discussion")},
        {QStringLiteral("hot_take"), QStringLiteral("Hot Take")},
        {QStringLiteral("new_music"), QStringLiteral("New Music")},
        {QStringLiteral("gear_talk"), QStringLiteral("Gear Talk")},
        {QStringLiteral("concert_report"), QStringLiteral("Concert Report")},
        {QStringLiteral("question"), QStringLiteral("Question")},
        {QStringLiteral("updates"), QStringLiteral("Site Updates")},
    };
    // The table wins because some labels cannot be derived: "episodes" would become just
    // "Episodes".
    if (const auto it = labels.constFind(key); it != labels.constEnd())
        return *it;
    QString out = key;
    out.replace(QLatin1Char('_'), QLatin1Char(' '));
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        // Later letters are lowered too, so "live_DJ_set" becomes "Live Dj Set". An empty key
        // stays empty.
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}
