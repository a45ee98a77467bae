import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The left column: the tabs in their three sections.
Rectangle {
    id: sidebar
    required property VelmoraApp app
    readonly property ContentViewModel content: app.content

    color: VmColor.sidebarBackground

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: VmSpacing.sm
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: SidebarTabInfo.sections
        header: Label {
            text: "Velmora"
            font: VmFont.title
            color: VmColor.textPrimary
            padding: VmSpacing.sm
            bottomPadding: VmSpacing.md
        }
        delegate: Column {
            id: section
            required property var modelData
            width: list.width
            Label {
                text: section.modelData.title
                font: VmFont.caption
                color: VmColor.textTertiary
                leftPadding: VmSpacing.sm
                topPadding: VmSpacing.md
                bottomPadding: VmSpacing.xs
            }
            Repeater {
                model: section.modelData.tabs
                delegate: SidebarRow {
                    required property int modelData
                    width: section.width
                    tab: modelData
                    selected: sidebar.content.selectedTab === modelData
                    onClicked: sidebar.content.selectedTab = modelData
                }
            }
        }
    }
}
