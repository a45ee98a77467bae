pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The left column: the tabs in their three sections with unread badges and new-content dots,
// and the footer pinned below them.
Rectangle {
    id: sidebar
    required property SidebarModel model
    required property SignInModel signIn
    required property ContentViewModel content

    color: VmColor.sidebarBackground

    // Hidden or minimised pauses polling; a window that merely loses focus keeps it.
    Binding {
        target: sidebar.model
        property: "applicationHidden"
        value: Application.state === Qt.ApplicationHidden
               || Application.state === Qt.ApplicationSuspended
               || sidebar.Window.visibility === Window.Hidden
               || sidebar.Window.visibility === Window.Minimized
    }
    Connections {
        target: sidebar.content
        function onSelectedTabChanged() { sidebar.model.selectionChanged(sidebar.content.selectedTab) }
    }
    Component.onCompleted: model.appear()
    Component.onDestruction: model.retire()

    ListView {
        id: list
        objectName: "sidebarList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        anchors.margins: VmSpacing.sm
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: SidebarTabInfo.sections
        header: SidebarHeading {}
        delegate: Column {
            id: section
            required property var modelData
            width: ListView.view.width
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
                    readonly property sidebarRowState rowState: sidebar.model.rows[modelData]
                    width: section.width
                    tab: modelData
                    badge: rowState.badge
                    dot: rowState.dot
                    accessibleName: rowState.accessibleName
                    selected: sidebar.content.selectedTab === modelData
                    onActivated: sidebar.content.selectedTab = modelData
                }
            }
        }
    }

    // A row the keyboard reaches below or above the list's view (a short window) scrolls in.
    FocusInView {
        flickable: list
    }

    SidebarFooter {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: sidebar.model
        signIn: sidebar.signIn
    }
}
