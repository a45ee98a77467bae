pragma ComponentBehavior: Bound

import QtQuick

// A row of tiles like HomeStrip, for sections the site may send many items of: only the items
// near its view are made. As high as the highest item made.
ListView {
    readonly property real room: 4
    x: -room
    width: parent ? parent.width + 2 * room : 0
    height: contentItem.childrenRect.height + 2 * room
    leftMargin: room
    rightMargin: room
    topMargin: room
    orientation: ListView.Horizontal
    boundsBehavior: Flickable.StopAtBounds
    clip: true
}
