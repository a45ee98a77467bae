/*
 * Maps delivery status, reaction keys and picture paths to what the screens draw; unknown input
 * falls back to a plain value and never fails.
 */
#include "MessageMarks.h"

#include "MediaURL.h"
#include "ReactionKind.h"

QString deliveryMarkSymbol(const std::optional<QString> &status)
{
    if (status == u"read")
        return QStringLiteral("checkmark.circle.fill");
    if (status == u"delivered")
        return QStringLiteral("checkmark.circle");
    return QStringLiteral("checkmark");
}

QString reactionEmoji(const QString &key)
{
    const QString emoji = ReactionKind::emojiFor(key);
    return emoji.isEmpty() ? key : emoji;
}

QUrl avatarURL(const std::optional<QString> &path, const QUrl &siteBaseURL)
{
    // Without a path no address is built. The scheme is checked on the result, so a "file:"
    // address comes back empty.
    const std::optional<QUrl> url = path ? mediaURL(*path, siteBaseURL) : std::nullopt;
    if (!url || (url->scheme() != u"http" && url->scheme() != u"https"))
        return {};
    return *url;
}
