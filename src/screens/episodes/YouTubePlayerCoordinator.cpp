/*
 * Turns a video id into an HTML page holding an embedded player and signals it for loading. update
 * is the entry point: it drops a repeat of the last id, remembers a new one, runs the character
 * check, and only then builds the page. That order matters because embedPage inserts the id into
 * the markup unescaped.
 */
#include "YouTubePlayerCoordinator.h"

bool YouTubePlayerCoordinator::isAllowedVideoId(const QString &videoId)
{
    // A lone surrogate reads as U+FFFD, a symbol, and is refused.
    for (const uint scalar : videoId.toUcs4()) {
        // Both are punctuation by Unicode category, so the switch below would refuse them.
        if (scalar == '-' || scalar == '_')
            continue;
        switch (QChar::category(scalar)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            continue;
        // Quotes, angle brackets, slashes, "?", "&" and spaces end here, so an accepted id cannot
        // close the src attribute or add a query.
        default:
            return false;
        }
    }
    return true;
}

QString YouTubePlayerCoordinator::embedPage(const QUrl &embedBaseURL, const QString &videoId)
{
    return QStringLiteral(R"(<!DOCTYPE html>
<html>
<head>
    <meta name="viewport" content="width=device-width, initial-scale=1">
    <style>
        * { margin: 0; padding: 0; }
        html, body { background: #111; overflow: hidden; height: 100%; }
        .container { position: relative; width: 100%; padding-bottom: 56.25%; }
        iframe { position: absolute; top: 0; left: 0; width: 100%; height: 100%; border: none; }
    </style>
</head>
<body>
    <div class="container">
        <iframe src=")") +
           embedBaseURL.toString(QUrl::FullyEncoded) + QStringLiteral("/embed/") + videoId +
           QStringLiteral(
               R"(?autoplay=1&rel=0&modestbranding=1" allow="autoplay; encrypted-media; picture-in-picture" allowfullscreen></iframe>
    </div>
</body>
</html>
)");
}

void YouTubePlayerCoordinator::update(const QString &videoId)
{
    // The optional tells "nothing yet" from an empty id, so a first empty id still goes through.
    if (m_loadedVideoId && *m_loadedVideoId == videoId)
        return;
    // Remembered before the check, so a refused id is not tried again.
    m_loadedVideoId = videoId;
    if (!isAllowedVideoId(videoId))
        return;
    const QUrl base = m_siteBaseURL.isValid() ? m_siteBaseURL : QUrl();
    Q_EMIT loadRequested(embedPage(m_embedBaseURL, videoId), base);
}
