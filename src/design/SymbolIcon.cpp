#include "SymbolIcon.h"

#include <QHash>

QString SymbolIcon::themeName(const QString &symbol)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("house"), QStringLiteral("go-home-symbolic")},
        {QStringLiteral("play.circle"), QStringLiteral("media-playback-start-symbolic")},
        {QStringLiteral("flame"), QStringLiteral("emblem-important-symbolic")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("emblem-photos-symbolic")},
        {QStringLiteral("music.mic"), QStringLiteral("audio-input-microphone-symbolic")},
        {QStringLiteral("person.2"), QStringLiteral("system-users-symbolic")},
        {QStringLiteral("music.note.house"), QStringLiteral("emblem-music-symbolic")},
        {QStringLiteral("music.note.list"), QStringLiteral("folder-music-symbolic")},
        {QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("chat-message-new-symbolic")},
        {QStringLiteral("bell"), QStringLiteral("preferences-system-notifications-symbolic")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find-symbolic")},
        {QStringLiteral("person.circle.fill"), QStringLiteral("avatar-default-symbolic")},
        // The theme has no brand marks: the providers' sign-in pages stand for them.
        {QStringLiteral("g.circle.fill"), QStringLiteral("web-browser-symbolic")},
        {QStringLiteral("f.circle.fill"), QStringLiteral("web-browser-symbolic")},
        {QStringLiteral("apple.logo"), QStringLiteral("phone-apple-iphone-symbolic")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous-symbolic")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next-symbolic")},
        {QStringLiteral("heart"), QStringLiteral("non-starred-symbolic")},
        {QStringLiteral("heart.fill"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh-symbolic")},
        {QStringLiteral("xmark"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("edit-clear-symbolic")},
        {QStringLiteral("play.slash"), QStringLiteral("media-playback-stop-symbolic")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic-symbolic")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-ok-symbolic")},
        {QStringLiteral("eye"), QStringLiteral("view-reveal-symbolic")},
        {QStringLiteral("guitars"), QStringLiteral("audio-x-generic-symbolic")},
        {QStringLiteral("link"), QStringLiteral("insert-link-symbolic")},
        {QStringLiteral("safari"), QStringLiteral("web-browser-symbolic")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up-symbolic")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down-symbolic")},
        {QStringLiteral("arrowshape.turn.up.left"), QStringLiteral("mail-reply-sender-symbolic")},
        // The theme has no thumbs-up: its check mark reads as approval.
        {QStringLiteral("hand.thumbsup"), QStringLiteral("emblem-ok-symbolic")},
        {QStringLiteral("person.fill"), QStringLiteral("avatar-default-symbolic")},
        {QStringLiteral("paperplane.fill"), QStringLiteral("mail-send-symbolic")},
        {QStringLiteral("flame.fill"), QStringLiteral("emblem-important-symbolic")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmark-new-symbolic")},
        {QStringLiteral("bookmark.fill"), QStringLiteral("user-bookmarks-symbolic")},
        {QStringLiteral("checkmark"), QStringLiteral("object-select-symbolic")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("send-to-symbolic")},
        {QStringLiteral("backward.end.fill"), QStringLiteral("media-skip-backward-symbolic")},
        {QStringLiteral("forward.end.fill"), QStringLiteral("media-skip-forward-symbolic")},
        {QStringLiteral("bubble.right"), QStringLiteral("chat-message-new-symbolic")},
        {QStringLiteral("arrow.up"), QStringLiteral("go-up-symbolic")},
    };
    return table.value(symbol, QStringLiteral("image-missing-symbolic"));
}
