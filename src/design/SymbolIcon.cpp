/*
 * Translates the app's symbol names into icon names through one fixed hash table, and points Qt at
 * the icon theme those names were picked from. Lookup and listing both read the same table, so a
 * row added there shows up in both at once. Neither of them loads an icon or touches theme
 * settings: they deal in strings. The names resolve to the intended drawings once useTheme() has
 * made the theme current, so that call belongs before icons are requested; under another theme,
 * names such as "velmora-gear" may find nothing.
 */
#include "SymbolIcon.h"

#include <QHash>
#include <QIcon>

namespace {

// The desktop theme has no paper plane or maker's marks: the nearest icon that means the same
// stands in (a sending envelope; the maker's phone). Its one heart and one flame would draw a
// state and its opposite alike, as would its one circled check; it has no thumbs-up, member
// disc, filled person, gear, circled question mark or speech bubble with text, its warning is a
// square and its arrows are chevrons: those are our own ("velmora-…").
const QHash<QString, QString> &table()
{
    // Built on the first call and kept until the program ends; C++ makes that first initialisation
    // thread-safe, and the hash is const afterwards. Keys must be unique, because a later row with
    // the same key would replace the earlier one without a warning. Values may repeat:
    // "bubble.left" and "bubble.left.and.bubble.right" both give "dialog-messages", so an icon
    // name can't be turned back into its symbol. Symbols that show two states of one thing need
    // different values, as "bookmark" gives "bookmark-new" and "bookmark.fill" gives "bookmarks".
    static const QHash<QString, QString> names = {
        {QStringLiteral("house"), QStringLiteral("go-home-symbolic")},
        {QStringLiteral("play.circle"), QStringLiteral("media-playback-playing")},
        {QStringLiteral("flame"), QStringLiteral("velmora-flame")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("emblem-photos-symbolic")},
        {QStringLiteral("music.mic"), QStringLiteral("audio-input-microphone-symbolic")},
        {QStringLiteral("person.2"), QStringLiteral("group")},
        {QStringLiteral("music.note.house"), QStringLiteral("emblem-music-symbolic")},
        {QStringLiteral("music.note.list"), QStringLiteral("view-media-playlist")},
        {QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("dialog-messages")},
        {QStringLiteral("bell"), QStringLiteral("notifications")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find-symbolic")},
        {QStringLiteral("person.circle"), QStringLiteral("velmora-person-circle")},
        {QStringLiteral("person.circle.fill"), QStringLiteral("velmora-person-circle-filled")},
        {QStringLiteral("g.circle.fill"), QStringLiteral("im-google")},
        {QStringLiteral("f.circle.fill"), QStringLiteral("im-facebook")},
        {QStringLiteral("apple.logo"), QStringLiteral("phone-apple-iphone-symbolic")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous-symbolic")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next-symbolic")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up-symbolic")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down-symbolic")},
        {QStringLiteral("heart"), QStringLiteral("love")},
        {QStringLiteral("heart.fill"), QStringLiteral("velmora-heart-filled")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("velmora-warning")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh-symbolic")},
        {QStringLiteral("xmark"), QStringLiteral("edit-delete-remove")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("play.slash"), QStringLiteral("kdenlive-hide-video")},
        {QStringLiteral("photo"), QStringLiteral("photo")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("velmora-checkmark-circle-filled")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("velmora-checkmark-circle")},
        {QStringLiteral("xmark.circle"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("camera.fill"), QStringLiteral("camera-photo-symbolic")},
        {QStringLiteral("eye"), QStringLiteral("view-visible")},
        {QStringLiteral("guitars"), QStringLiteral("favorite-genres-amarok")},
        {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("safari"), QStringLiteral("compass")},
        {QStringLiteral("arrowshape.turn.up.left"), QStringLiteral("mail-reply-sender-symbolic")},
        {QStringLiteral("hand.thumbsup"), QStringLiteral("velmora-thumbsup")},
        {QStringLiteral("hand.thumbsup.fill"), QStringLiteral("velmora-thumbsup-filled")},
        {QStringLiteral("person.fill"), QStringLiteral("velmora-person-filled")},
        {QStringLiteral("paperplane.fill"), QStringLiteral("mail-send-symbolic")},
        {QStringLiteral("pin.fill"), QStringLiteral("pin")},
        {QStringLiteral("star.fill"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("bubble.right"), QStringLiteral("comment-symbolic")},
        {QStringLiteral("arrow.up"), QStringLiteral("velmora-arrow-up")},
        {QStringLiteral("arrow.down"), QStringLiteral("velmora-arrow-down")},
        {QStringLiteral("arrow.up.arrow.down"), QStringLiteral("handle-sort")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("velmora-question-circle")},
        {QStringLiteral("tray"), QStringLiteral("mail-folder-inbox")},
        {QStringLiteral("cpu"), QStringLiteral("velmora-cpu")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmark-new")},
        {QStringLiteral("bookmark.fill"), QStringLiteral("bookmarks")},
        {QStringLiteral("plus"), QStringLiteral("list-add-symbolic")},
        {QStringLiteral("flame.fill"), QStringLiteral("velmora-flame-filled")},
        {QStringLiteral("checkmark"), QStringLiteral("dialog-ok")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("document-share")},
        {QStringLiteral("backward.end.fill"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("forward.end.fill"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("square.and.pencil"), QStringLiteral("mail-message-new-symbolic")},
        {QStringLiteral("lock.fill"), QStringLiteral("object-locked")},
        {QStringLiteral("pencil"), QStringLiteral("document-edit-symbolic")},
        {QStringLiteral("arrow.up.circle"), QStringLiteral("velmora-vote-up")},
        {QStringLiteral("arrow.up.circle.fill"), QStringLiteral("velmora-vote-up-filled")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("velmora-vote-down")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("velmora-vote-down-filled")},
        // Notifications and member profiles; the theme has no "@", so a mention is the member's card.
        {QStringLiteral("bell.slash"), QStringLiteral("notifications-disabled")},
        {QStringLiteral("bell.fill"), QStringLiteral("velmora-bell-filled")},
        {QStringLiteral("gearshape"), QStringLiteral("velmora-gear")},
        {QStringLiteral("arrowshape.turn.up.left.fill"), QStringLiteral("mail-replied")},
        {QStringLiteral("at"), QStringLiteral("user-identity")},
        {QStringLiteral("person.badge.plus"), QStringLiteral("contact-new-symbolic")},
        {QStringLiteral("trophy.fill"), QStringLiteral("games-highscores")},
        {QStringLiteral("eye.slash.fill"), QStringLiteral("view-hidden")},
        {QStringLiteral("bubble.left"), QStringLiteral("dialog-messages")},
        {QStringLiteral("music.note"), QStringLiteral("music-note-16th")},
        // The settings sheet.
        {QStringLiteral("arrow.up.right"), QStringLiteral("velmora-arrow-up-right")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("velmora-warning-filled")},
        {QStringLiteral("pawprint.fill"), QStringLiteral("animal")},
        {QStringLiteral("arrow.up.right.square"), QStringLiteral("window-new")},
        {QStringLiteral("waveform"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("radio"), QStringLiteral("radio")},
        // The home dashboard.
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("text.bubble"), QStringLiteral("velmora-text-bubble")},
        {QStringLiteral("circle"), QStringLiteral("draw-circle")},
    };
    // Handed out by reference, which stays valid because the hash is static; returning a local one
    // this way would leave the caller with a dangling reference.
    return names;
}

} // namespace

// The match is exact and case-sensitive, and no part of a dotted name is tried on its own:
// "bell.fill" has its own row giving "velmora-bell-filled", while a name such as "bell.circle"
// doesn't fall back to the row for "bell".
QString SymbolIcon::themeName(const QString &symbol)
{
    // The second argument is what value() returns for a key that isn't in the table. Without it an
    // unknown symbol would give a null string, and a misspelt name would be harder to notice than
    // one that asks for the "image-missing" icon.
    return table().value(symbol, QStringLiteral("image-missing"));
}

QStringList SymbolIcon::symbols()
{
    // A fresh list on each call, so sorting it leaves the table alone and the caller may change it
    // freely.
    QStringList out = table().keys();
    // QHash keeps no order, and its key order can differ from one run to the next; sorting makes
    // the result repeatable. The comparison goes by character code, where a dot comes before
    // letters: "arrow.up.right.square" precedes "arrowshape.turn.up.left", and the list runs from
    // "apple.logo" to "xmark.circle.fill".
    out.sort();
    return out;
}

// Changes settings that belong to the whole application, so themed icons requested elsewhere
// follow it too. Calling it again does no harm: the path isn't added twice and the same theme name
// is set once more.
void SymbolIcon::useTheme()
{
    // Our theme lives in the resources; the one it inherits is found on the usual paths.
    const QString resources = QStringLiteral(":/icons");
    // setThemeSearchPaths() replaces the whole list, so the existing paths are appended again;
    // dropping them would lose the inherited theme and with it the plain desktop names in the
    // table. The resource path goes first, so a theme folder of the same name elsewhere on the
    // list doesn't come before ours. When the path is already listed, the list and its order stay
    // as they are.
    if (!QIcon::themeSearchPaths().contains(resources))
        QIcon::setThemeSearchPaths(QStringList{resources} + QIcon::themeSearchPaths());
    // Takes the name from the header constant, which must equal the name of the theme's folder
    // under the search path, since that is how Qt finds it.
    QIcon::setThemeName(QString::fromLatin1(kThemeName));
}
