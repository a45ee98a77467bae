import QtQuick

// The 1-pixel sentinel after the last item of a paged list: its coming into view asks for the
// next page. Asked once per sighting, so a failing page is not asked for at every scroll step:
// again only after the end has left the view and come back, or once a new page has moved it.
QtObject {
    id: sentinel
    required property Flickable flickable
    property bool hasMore
    property int page
    // How far before the end the sentinel counts as in view (the last row's height).
    property real reach
    signal reached()

    property int seenAtPage: 0 // 0: out of view
    function check() {
        const inView = flickable.visible && hasMore
            && flickable.contentY + flickable.height >= flickable.contentHeight - reach
        // Not from inside the layout change that showed it.
        if (inView && seenAtPage !== page)
            later.start()
        seenAtPage = inView ? page : 0
    }

    // Fires on the next turn of the event loop; asked again before then, it fires once.
    property Timer later: Timer {
        interval: 0
        onTriggered: sentinel.reached()
    }

    property Connections watcher: Connections {
        target: sentinel.flickable
        function onContentYChanged() { sentinel.check() }
        function onContentHeightChanged() { sentinel.check() }
        function onHeightChanged() { sentinel.check() }
        function onVisibleChanged() { sentinel.check() }
    }
}
