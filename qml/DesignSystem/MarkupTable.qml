pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A table of member text: plain cells, a header row on the border colour, a rounded outline.
// Each row shares the full width among its own cells, so a short row need not line up with the header.
Item {
    id: root

    property var headers: []
    property var rows: []

    implicitHeight: column.implicitHeight

    component CellRow: Row {
        id: row
        property var cells: []
        property bool header: false
        readonly property real rowHeight: {
            let h = 0
            for (let i = 0; i < children.length; ++i)
                h = Math.max(h, children[i].implicitHeight)
            return h
        }
        width: root.width
        Repeater {
            model: row.cells
            Text {
                required property string modelData
                width: row.width / row.cells.length
                height: row.rowHeight
                padding: VmSpacing.sm
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: modelData
                font.family: VmFont.caption.family
                font.pixelSize: VmFont.caption.pixelSize
                font.bold: row.header
                color: row.header ? VmColor.textPrimary : VmColor.textSecondary
            }
        }
    }

    Rectangle {
        // The header's background, rounded only where it meets the outline.
        width: root.width
        height: headerRow.height
        radius: VmRadius.sm
        color: VmColor.border
        Rectangle {
            visible: root.rows.length > 0
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    Column {
        id: column
        width: root.width
        CellRow {
            id: headerRow
            cells: root.headers
            header: true
        }
        Repeater {
            model: root.rows
            CellRow {
                required property var modelData
                cells: modelData
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: VmRadius.sm
        color: "transparent"
        border.width: 1
        border.color: VmColor.border
    }
}
