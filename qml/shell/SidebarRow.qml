pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// One tab of the sidebar: its symbol and title, a new-content dot and an unread count. A plain
// item rather than a styled control: the sidebar makes a dozen of them before the first frame.
Pressable {
    id: row
    property int tab
    property bool selected: false
    property string badge // the count as text; empty: no badge
    property bool dot: false
    readonly property string text: SidebarTabInfo.title(tab)
    property string accessibleName: text
    readonly property bool hovered: hover.hovered

    height: 30
    ringSpread: 0
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: selected

    Rectangle {
        anchors.fill: parent
        radius: VmRadius.sm
        color: row.selected ? VmColor.hoverHighlight : row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: VmSpacing.sm
        spacing: VmSpacing.sm
        leftPadding: VmSpacing.sm
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: SidebarTabInfo.icon(row.tab)
            size: 16
            color: row.selected ? VmColor.accent : VmColor.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            font: VmFont.body
            color: row.selected ? VmColor.textPrimary : VmColor.textSecondary
        }
        Rectangle {
            objectName: "newContentDot"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.dot
            width: 6
            height: 6
            radius: 3
            color: VmColor.accent
        }
    }
    Rectangle {
        objectName: "countBadge"
        anchors.right: parent.right
        anchors.rightMargin: VmSpacing.sm
        anchors.verticalCenter: parent.verticalCenter
        visible: row.badge !== ""
        height: 18
        width: Math.max(height, count.implicitWidth + 2 * VmSpacing.sm)
        radius: height / 2
        color: VmColor.border
        Text {
            id: count
            anchors.centerIn: parent
            text: row.badge
            font: VmFont.caption
            color: VmColor.textSecondary
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
