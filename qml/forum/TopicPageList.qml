pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The topic page's one scrolling list: the header (a file of its own, which the list makes
// outside its declaring file's context), the comments as rows, and the "Load More Comments"
// footer (a file of its own too). What the header and the footer read of the screen and of the
// list's scrolling is here.
ListView {
    id: list
    required property TopicDetailViewModel screen
    // Keeps the focused control in sight as the header settles.
    required property FocusInView focusKeeper

    // The header grows as the topic's pictures and comments come in; a ListView then lets it
    // grow upwards, so the page keeps its top in view until the member scrolls.
    property bool keepsTop: true
    onMovementStarted: keepsTop = false

    header: Qt.createComponent("TopicPageHeader.qml", Component.PreferSynchronous, list)
    footer: Qt.createComponent("TopicPageFooter.qml", Component.PreferSynchronous, list)
}
