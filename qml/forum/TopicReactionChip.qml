pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A reaction: its emoji and, from 1 on, its count; the member's own one is tinted.
AbstractButton {
    id: chip
    required property var modelData
    readonly property string key: modelData.key
    readonly property string emoji: modelData.emoji
    readonly property string label: modelData.label
    readonly property real count: modelData.count
    readonly property string countText: modelData.countText
    readonly property bool own: modelData.own
    property bool small: false
    text: label
    focusPolicy: Qt.TabFocus
    leftPadding: small ? VmSpacing.xs + 2 : VmSpacing.sm
    rightPadding: leftPadding
    topPadding: small ? 2 : 4
    bottomPadding: topPadding
    opacity: enabled ? 1 : 0.5
    Accessible.name: label + (count >= 1 ? ", " + count : "") + (own ? ", your reaction" : "")
    Accessible.checkable: true
    Accessible.checked: own
    Accessible.onPressAction: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Row {
        spacing: chip.small ? 1 : 2
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.emoji
            font.family: VmFont.emojiFamily
            font.pixelSize: chip.small ? 11 : 14
        }
        Label {
            visible: chip.count >= 1
            anchors.verticalCenter: parent.verticalCenter
            text: chip.countText
            font: chip.small ? Qt.font({ family: VmFont.systemFamily, pixelSize: 10 }) : VmFont.caption
            color: chip.own ? VmColor.accent : chip.small ? VmColor.textTertiary : VmColor.textSecondary
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.own ? Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.2)
             : chip.small ? "transparent" : VmColor.border
    }
    FocusRing { ownerRadius: chip.height / 2 }
}
