pragma ComponentBehavior: Bound

import QtQuick

// Where the keyboard enters a list or a grid: at its current item, or at the first one in view
// when it has none yet, which is then brought wholly into view. The view calls `enter()` when
// its active focus changes.
QtObject {
    id: entry
    // The ListView or GridView.
    required property var view
    // A point, in the view's content, that lies in the first item in view.
    property point firstInView
    // Whether the item entered at is scrolled wholly into view.
    property bool positions: true

    function enter() {
        const v = entry.view
        if (!v.activeFocus || v.count === 0)
            return
        if (v.currentIndex < 0)
            v.currentIndex = Math.max(0, v.indexAt(entry.firstInView.x, entry.firstInView.y))
        if (entry.positions)
            v.positionViewAtIndex(v.currentIndex, ListView.Contain)
    }
}
