pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A menu item with its keyboard shortcut shown right-aligned in a column of its own.
MenuItem {
    id: item
    property string shortcut
    leftPadding: VmSpacing.md
    rightPadding: VmSpacing.md

    contentItem: TitleAndKeys {
        opacity: item.enabled ? 1 : 0.45
        title: item.text
        keys: item.shortcut
    }

    // A type of its own, so no id sits inside the content item: one there would make the
    // control build it at once instead of when it needs it.
    component TitleAndKeys: Item {
        property string title
        property string keys
        implicitWidth: titleText.implicitWidth + (keys === "" ? 0 : VmSpacing.xxl + keysText.implicitWidth)
        implicitHeight: titleText.implicitHeight
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            text: parent.title
            font: VmFont.body
            color: VmColor.textPrimary
        }
        Text {
            id: keysText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: parent.keys
            font: VmFont.body
            color: VmColor.textSecondary
        }
    }
}
