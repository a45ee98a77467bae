#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <Qt>

class QImage;
class QQuickItem;
class QQuickWindow;
class QWindow;

// What the screen tests do with a shown view as a member would: find its items, read their
// accessible names, click them, type and tab through them.
namespace ViewWalk {

// The name the item gives assistive technology; empty when it has none.
QString nameOf(QQuickItem *item);

// Whether `item` is `ancestor` or inside it.
bool isInside(QQuickItem *item, const QQuickItem *ancestor);

enum class Hidden { Skipped, Included };
// Every item of that object name in `from`'s tree (`from` included), parents before their
// children; only the visible ones unless asked. Delegates, loader contents and open popups are
// all in the window's item tree.
QList<QQuickItem *> findAll(QQuickItem *from, const QString &objectName, Hidden hidden = Hidden::Skipped);
// The first of them, or null.
QQuickItem *find(QQuickItem *from, const QString &objectName, Hidden hidden = Hidden::Skipped);

// A click at the middle of `target` (or at `at`, in its own coordinates), in its window.
void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPointF at = {});
// The same with the pointer moved there first and left a moment, as a real pointer would be: a
// popup's items take a click only once hovered.
void pointAndClick(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton);

// Whether every picture in `from`'s tree has stopped loading: shown, or failed.
bool picturesLoaded(QQuickItem *from);
// The window's picture once it stands still (animations ended, pictures drawn): grabbed a frame
// apart until two grabs in a row are alike; as it is after two seconds when something in it
// never stops moving (a spinner).
QImage settledGrab(QQuickWindow *window);

// The text typed key by key (Latin-1 characters).
void type(QWindow *window, const QString &text);

// Where tabTo stops.
enum class Stop {
    InsideItemNamed, // on the item of that object name or on one inside it
    ItemNamed,       // on an item of that object name or that accessible name
    NamedExactly,    // on an item of that accessible name
    NameStartsWith,  // on an item whose accessible name starts so
};
// Tabs until the focus stops as asked, checking at every step that the focused control is in
// sight; the accessible names of everything focused on the way (the last one included), or
// nothing (with a warning that lists them) when it is never reached within `limit` steps or a
// step leaves the focus out of sight.
QStringList tabTo(QQuickWindow *window, const QString &name, Stop stop, int limit);

} // namespace ViewWalk
