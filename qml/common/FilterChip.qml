pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A chip of a screen's filter row: a capsule that shows whether its choice is the selected one.
AbstractButton {
    id: chip
    property bool selected
    property color selectedFill
    property color selectedText
    property color normalText
    property bool outlined: false
    font: VmFont.caption
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    contentItem: Label {
        text: chip.text
        font: chip.font
        color: chip.selected ? chip.selectedText : chip.normalText
    }
    background: Rectangle {
        radius: height / 2
        color: chip.selected ? chip.selectedFill : VmColor.surface
        border.width: chip.outlined && chip.selected ? 1 : 0
        border.color: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.5)
    }
    FocusRing {
        ownerRadius: chip.height / 2
    }
}
