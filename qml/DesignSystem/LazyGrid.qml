pragma ComponentBehavior: Bound

import QtQuick

// A grid of equal cells inside a scrolling page that makes only the cells in or near the page's
// view, however many its model holds. It is laid out at its full height and does not scroll:
// the page does. Tab enters and leaves it as one stop, on the cell last reached or else the
// first one in view; arrow keys move between the cells, and the page's `FocusInView` brings
// the cell they reach into view. A cell's delegate gives its card `focus: true`.
GridView {
    id: grid
    // The page that scrolls the grid.
    required property Flickable flickable

    height: contentHeight
    interactive: false
    keyNavigationEnabled: true
    activeFocusOnTab: true
    currentIndex: -1
    Accessible.role: Accessible.List

    // Where the grid begins in the page's content, and the part of it in the page's view.
    property real start: 0
    readonly property real shownFrom: Math.max(0, Math.min(height, flickable.contentY - start))
    readonly property real shownTo: Math.max(0, Math.min(height, flickable.contentY + flickable.height - start))
    // Margins that reach inside the grid keep it to the cells in view (and its cache buffer).
    displayMarginBeginning: -shownFrom
    displayMarginEnd: shownTo - height

    function place() {
        if (flickable && flickable.contentItem)
            start = mapToItem(flickable.contentItem, 0, 0).y
    }
    onYChanged: place()
    onHeightChanged: place()
    onVisibleChanged: place()
    Component.onCompleted: place()
    Connections {
        target: grid.flickable
        function onContentYChanged() { grid.place() }
        function onHeightChanged() { grid.place() }
        function onContentHeightChanged() { grid.place() }
        function onOriginYChanged() { grid.place() }
    }

    onActiveFocusChanged: {
        if (!activeFocus || count === 0)
            return
        const columns = Math.max(1, Math.floor(width / cellWidth))
        const cellTop = Math.floor(Math.max(0, currentIndex) / columns) * cellHeight
        if (currentIndex < 0 || cellTop + cellHeight <= shownFrom || cellTop >= shownTo)
            currentIndex = Math.min(count - 1, Math.ceil(shownFrom / cellHeight) * columns)
    }
}
