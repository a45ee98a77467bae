import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import Velmora

// One tab of the sidebar: its symbol and title.
ItemDelegate {
    id: row
    property int tab
    property bool selected: false

    height: 30
    padding: 0
    leftPadding: VmSpacing.sm
    icon.name: SymbolIcon.themeName(SidebarTabInfo.icon(tab))
    icon.width: 16
    icon.height: 16
    icon.color: selected ? VmColor.accent : VmColor.textSecondary
    text: SidebarTabInfo.title(tab)
    Accessible.name: text

    contentItem: Row {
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
    }
    background: Rectangle {
        radius: VmRadius.sm
        color: row.selected ? VmColor.hoverHighlight : row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
