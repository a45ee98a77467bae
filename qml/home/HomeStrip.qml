pragma ComponentBehavior: Bound

import QtQuick

// A row of tiles that scrolls sideways, without a scroll bar; the dashboard's focus keeper
// brings a tile the keyboard reaches into view. It reaches a few pixels past its column on each
// side, so hover lifts and focus rings are not cut, with its tiles still aligned to the column.
Flickable {
    id: strip
    property alias model: repeater.model
    property alias delegate: repeater.delegate
    property alias spacing: stripRow.spacing
    readonly property real room: 4

    x: -room
    width: parent ? parent.width + 2 * room : 0
    height: stripRow.implicitHeight
    contentWidth: stripRow.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    Row {
        id: stripRow
        padding: strip.room
        Repeater {
            id: repeater
        }
    }
}
