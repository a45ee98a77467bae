import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import Velmora

// One tab of the sidebar: its symbol and title, a new-content dot and an unread count.
ItemDelegate {
    id: row
    property int tab
    property bool selected: false
    property real badge: 0
    property bool dot: false
    property string accessibleName: text

    height: 30
    padding: 0
    leftPadding: VmSpacing.sm
    rightPadding: VmSpacing.sm
    icon.name: SymbolIcon.themeName(SidebarTabInfo.icon(tab))
    icon.width: 16
    icon.height: 16
    icon.color: selected ? VmColor.accent : VmColor.textSecondary
    text: SidebarTabInfo.title(tab)
    Accessible.name: accessibleName

    contentItem: Item {
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: VmSpacing.sm
            leftPadding: VmSpacing.sm
            IconImage {
                anchors.verticalCenter: parent.verticalCenter
                name: row.icon.name
                width: row.icon.width
                height: row.icon.height
                color: row.icon.color
            }
            Label {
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
            anchors.verticalCenter: parent.verticalCenter
            visible: row.badge > 0
            height: 18
            width: Math.max(height, count.implicitWidth + 2 * VmSpacing.sm)
            radius: height / 2
            color: VmColor.border
            Label {
                id: count
                anchors.centerIn: parent
                text: row.badge.toFixed(0)
                font: VmFont.caption
                color: VmColor.textSecondary
            }
        }
    }
    background: Rectangle {
        radius: VmRadius.sm
        color: row.selected ? VmColor.hoverHighlight : row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
