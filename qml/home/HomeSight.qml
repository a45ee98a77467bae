pragma ComponentBehavior: Bound

import QtQuick

// How far down the dashboard has been in view and, once the member has scrolled, half a screen
// more. Pictures below it are neither fetched nor decoded until the member scrolls towards
// them, so at first the pictures in view have the connection to themselves; once fetched they
// stay, so scrolling back never shows an empty frame.
QtObject {
    id: sight
    // The dashboard, and the column of its sections.
    required property Flickable flickable
    required property Item column

    readonly property real reach: flickable.contentY + (flickable.contentY > 0 ? 1.5 : 1) * flickable.height
    property real seenTo: reach
    onReachChanged: seenTo = Math.max(seenTo, reach)

    // Whether `item`, a section of the dashboard or a tile inside one, `y` below the section's
    // top, is within that reach. An item its column has not placed yet (still at 0, as it is
    // when it has just been made or shown) is not, nor is anything while the dashboard is
    // hidden. A section whose feed answers before those above it is in reach until they come.
    function seen(section, item, y) {
        return sight.flickable.visible && section.Positioner.index >= 0 && item.Positioner.index >= 0
                && sight.column.y + section.y + y < sight.seenTo
    }
}
