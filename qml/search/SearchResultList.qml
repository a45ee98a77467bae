pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The search results' one scrolling column: the header (a file of its own, which the list makes
// outside its declaring file's context) and the topics as rows. What the header reads of the
// screen and of the list's scrolling is here.
ListView {
    id: list
    required property SearchViewModel screen
    // Keeps the focused control in sight as the header settles.
    required property FocusInView focusKeeper
    readonly property real columnWidth: width - leftMargin - rightMargin

    // New results show from their top. A list lets its header grow upwards, so the page keeps
    // its top in view as the header settles, until the member scrolls.
    property bool keepsTop: true
    onMovementStarted: keepsTop = false
    onVisibleChanged: {
        if (!visible)
            return
        keepsTop = true
        positionViewAtBeginning()
    }

    header: Qt.createComponent("SearchResultsHeader.qml", Component.PreferSynchronous, list)
    footer: Qt.createComponent("SearchResultsFooter.qml", Component.PreferSynchronous, list)
}
