pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The menus: the app's own items and one command per screen. The keyboard shortcuts live
// on the window (MainShortcuts.qml): shortcuts of menu actions fire only while the menu is open.
MenuBar {
    id: bar
    required property VelmoraApp app

    readonly property var tabs: [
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

    // A menu makes its items when it first opens: they cost more than the rest of the
    // window, and the first frame does not show them.
    Menu {
        id: appMenu
        title: "Velmora"
        onAboutToShow: {
            if (appItems.model === 0) {
                appItems.model = [
                    { text: "Settings...", key: "Ctrl+,", run: () => bar.app.showSettings = true },
                    { text: "Check for Updates...", key: "", run: () => bar.app.checkForUpdatesNow() }
                ]
                quitItem.model = [{ text: "Quit Velmora", key: "Ctrl+Q", run: () => Qt.quit() }]
            }
        }
        MenuSeparator {}
        Instantiator {
            id: appItems
            model: 0
            delegate: ShortcutMenuItem {
                required property var modelData
                text: modelData.text
                shortcut: modelData.key
                onTriggered: modelData.run()
            }
            onObjectAdded: (index, item) => appMenu.insertItem(index, item)
        }
        Instantiator {
            id: quitItem
            model: 0
            delegate: ShortcutMenuItem {
                required property var modelData
                text: modelData.text
                shortcut: modelData.key
                onTriggered: modelData.run()
            }
            onObjectAdded: (index, item) => appMenu.addItem(item)
        }
    }

    Menu {
        id: viewMenu
        title: "View"
        onAboutToShow: {
            if (tabItems.model === 0)
                tabItems.model = bar.tabs
        }
        Instantiator {
            id: tabItems
            model: 0
            delegate: ShortcutMenuItem {
                required property var modelData
                text: modelData.title
                shortcut: modelData.key
                onTriggered: bar.app.content.selectedTab = modelData.tab
            }
            onObjectAdded: (index, item) => viewMenu.insertItem(index, item)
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
