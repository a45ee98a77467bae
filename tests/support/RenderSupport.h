#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;

// What the screenshot tools share: letting a scene settle, failing on QML warnings, the
// icon theme, and pictures for the fake site to serve.
namespace RenderSupport {

// Before the application object: offscreen unless a platform is asked for.
void preferOffscreen();
// After it: the Basic style and symbol icons from the system theme (the offscreen platform
// looks in the resources only), as the app has them.
void useAppLook();
// The same, and counting of QML warnings.
void prepareRendering();
// Runs the event loop for `ms`: loaders, layouts, replies and a few frames.
void settle(int ms);
// Settles in short steps until `done` holds, for at most two seconds; returns `done()`.
bool settleUntil(const std::function<bool()> &done);
// Warnings that named a QML file since `prepareRendering` (they are printed too).
int qmlWarningCount();
QByteArray pngBytes(const QImage &image);

// The child items a walk of the item tree visits: none inside a web view. The web engine draws a
// page through items of its own, built without run-time type information, so they are no text
// of ours and even a call such as isVisible() on them is undefined behaviour to the sanitizer.
QList<QQuickItem *> walkedChildren(const QQuickItem *item);

// What is wrong with the picture of `root`'s window, read from its item tree, one line a fault:
// a text of `expectedTexts` (or of the root's own `expectedTexts` property) that no shown text
// item shows as its whole text; a shown text that is cut short (unless the root's `cutShortTexts`
// names it, and then one that is not), leaves the window, is clipped by an ancestor or overlaps
// another; and whatever the root's `layoutProblems()` function returns.
// VELMORA_LIST_TEXTS=1 prints every shown text, for writing the expectations.
QStringList sceneProblems(QQuickItem *root, const QStringList &expectedTexts = {});

// Every shown symbol of `root`'s window whose picture is not drawn at the size of its item (a
// picture made at the theme's nominal size, padded or blown up into a larger box), one line a
// fault. `sceneProblems` includes these.
QStringList symbolProblems(QQuickItem *root);
// Prints them on standard error; returns how many there were.
int printSymbolProblems(QQuickItem *root);

// Where the window's shown controls (texts by their glyphs, pictures and symbols, buttons) do not
// fit what holds them, one line a fault: a control that reaches outside an item it lies in (up to
// the list or scroll area that lays it out), outside a scroll area across the way it scrolls, or
// outside the window; and a scroll area that scrolls only up and down with content wider than
// itself. A control scrolled out of sight counts only across the way its area scrolls.
QStringList overflowProblems(QQuickWindow *window);

} // namespace RenderSupport
