/*
 * Holds the fixed reaction table and finds an emoji in it by an exact scan over the keys.
 */
#include "ReactionKind.h"

const QList<ReactionKind> &ReactionKind::all()
{
    // The keys must match those that ReactionCounts::count tests, or a reaction would have an
    // emoji but no count.
    static const QList<ReactionKind> kinds{
        {QStringLiteral("fire"), QStringLiteral("🔥"), QStringLiteral("🔥 Fire")},
        {QStringLiteral("rock"), QStringLiteral("🤘"), QStringLiteral("🤘 Rock")},
        {QStringLiteral("mind_blown"), QStringLiteral("🤯"), QStringLiteral("🤯 Mind Blown")},
        {QStringLiteral("laugh"), QStringLiteral("😂"), QStringLiteral("😂 Laugh")},
    };
    return kinds;
}

QString ReactionKind::emojiFor(const QString &key)
{
    for (const ReactionKind &kind : all())
        if (kind.key == key)
            return kind.emoji;
    return {};
}
