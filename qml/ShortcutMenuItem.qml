import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A menu item with its keyboard shortcut shown right-aligned in a column of its own.
MenuItem {
    id: item
    property string shortcut
    leftPadding: VmSpacing.md
    rightPadding: VmSpacing.md

    contentItem: Item {
        opacity: item.enabled ? 1 : 0.45
        implicitWidth: title.implicitWidth + (item.shortcut === "" ? 0 : VmSpacing.xxl + keys.implicitWidth)
        implicitHeight: title.implicitHeight
        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: VmFont.body
            color: VmColor.textPrimary
        }
        Text {
            id: keys
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: item.shortcut
            font: VmFont.body
            color: VmColor.textSecondary
        }
    }
}
