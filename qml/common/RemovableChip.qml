pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A chip of a result row naming an active filter, with a button that removes it.
Rectangle {
    id: removable
    property string text
    signal removed()
    implicitWidth: removableRow.implicitWidth + 16
    implicitHeight: removableRow.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.15)
    Row {
        id: removableRow
        anchors.centerIn: parent
        spacing: 4
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: removable.text
            textFormat: Text.PlainText
            font.family: VmFont.systemFamily
            font.pixelSize: 10
            font.weight: Font.Medium
            color: VmColor.accent
        }
        IconButton {
            id: removeButton
            anchors.verticalCenter: parent.verticalCenter
            text: VmText.literal("Remove " + removable.text)
            Accessible.name: "Remove " + removable.text
            symbol: "xmark"
            symbolSize: 8
            color: VmColor.accent
            drawsFocusRing: false
            onClicked: removable.removed()
        }
    }
    // Round the whole chip rather than the small symbol.
    FocusRing {
        shown: removeButton.visualFocus
        ownerRadius: removable.radius
    }
}
