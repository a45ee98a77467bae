#pragma once

#include <QByteArray>
#include <functional>

class QImage;

// What the screenshot tools share: letting a scene settle, failing on QML warnings, the
// icon theme, and pictures for the fake site to serve.
namespace RenderSupport {

// Before the application object: offscreen unless a platform is asked for.
void preferOffscreen();
// After it: the Basic style, symbol icons from the system theme (the offscreen platform looks
// in the resources only) and counting of QML warnings.
void prepareRendering();
// Runs the event loop for `ms`: loaders, layouts, replies and a few frames.
void settle(int ms);
// Settles in short steps until `done` holds, for at most two seconds; returns `done()`.
bool settleUntil(const std::function<bool()> &done);
// Warnings that named a QML file since `prepareRendering` (they are printed too).
int qmlWarningCount();
QByteArray pngBytes(const QImage &image);

} // namespace RenderSupport
