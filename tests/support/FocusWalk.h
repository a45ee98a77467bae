#pragma once

#include <QString>

class QQuickItem;
class QQuickWindow;

// What the keyboard walks of the screen tests check at every step: the control that has the
// focus is wholly in sight, inside every flickable around it and inside its window.
namespace FocusWalk {

// Why `item` is not wholly in sight, or an empty text when it is. An item longer than a
// flickable's view passes when it fills the view or begins inside it.
QString outOfView(const QQuickItem *item);
// Waits briefly for the window's focused control to be in sight; when it is not, records a
// test failure that names it and says why, and returns false.
bool focusInView(QQuickWindow *window);

} // namespace FocusWalk
