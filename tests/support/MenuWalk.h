#pragma once

#include <QStringList>

class QQuickWindow;

// A menu walked with the keyboard, as a member walks it: Down from the entry it opened on to
// the last one the focus reaches, and one entry chosen with Down and Return.
namespace MenuWalk {

// The texts of the entries the focus lands on, top to bottom. A landing that the member
// cannot see is marked: " (hidden)" for an entry that is not shown or takes no room,
// " (not highlighted)" for one drawn like the others. The menu is open, with an entry current
// (as it is when opened from the keyboard).
QStringList reachable(QQuickWindow *window);

// Down `steps` times from the current entry, then Return.
void choose(QQuickWindow *window, int steps);

} // namespace MenuWalk
