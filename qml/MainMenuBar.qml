import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The menus: the app's own items and one command per screen. The keyboard shortcuts live
// on the window (MainShortcuts.qml): shortcuts of menu actions fire only while the menu is open.
MenuBar {
    id: bar
    required property VelmoraApp app

    Menu {
        title: "Velmora"
        Action {
            text: "Settings..."
            onTriggered: bar.app.showSettings = true
        }
        Action {
            text: "Check for Updates..."
            onTriggered: bar.app.checkForUpdatesNow()
        }
        MenuSeparator {}
        Action {
            text: "Quit Velmora"
            onTriggered: Qt.quit()
        }
    }

    Menu {
        title: "View"
        Repeater {
            model: [
                { title: "Home", key: "Ctrl+1", tab: SidebarTabInfo.home },
                { title: "Episodes", key: "Ctrl+2", tab: SidebarTabInfo.episodes },
                { title: "Vaza Var", key: "Ctrl+3", tab: SidebarTabInfo.vazavar },
                { title: "Photos", key: "Ctrl+4", tab: SidebarTabInfo.photos },
                { title: "Bands", key: "Ctrl+5", tab: SidebarTabInfo.bands },
                { title: "Guests", key: "Ctrl+6", tab: SidebarTabInfo.guests },
                { title: "Messages", key: "Ctrl+7", tab: SidebarTabInfo.messages },
                { title: "Notifications", key: "Ctrl+8", tab: SidebarTabInfo.notifications },
                { title: "Search", key: "Ctrl+9", tab: SidebarTabInfo.search },
                { title: "Concerts", key: "Ctrl+0", tab: SidebarTabInfo.concerts },
                { title: "New Releases", key: "", tab: SidebarTabInfo.newReleases }
            ]
            delegate: MenuItem {
                required property var modelData
                action: Action {
                    text: modelData.key === "" ? modelData.title : modelData.title + "\t" + modelData.key
                    onTriggered: bar.app.content.selectedTab = modelData.tab
                }
            }
        }
    }

    delegate: MenuBarItem {
        id: menuBarItem
        contentItem: Text {
            text: menuBarItem.text
            font: VmFont.body
            color: VmColor.textSecondary
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: menuBarItem.highlighted ? VmColor.hoverHighlight : "transparent"
        }
    }
    background: Rectangle {
        color: VmColor.sidebarBackground
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: VmColor.border
        }
    }
}
