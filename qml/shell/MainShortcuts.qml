pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The window's keyboard shortcuts: one per screen, settings and quit.
Item {
    id: shortcuts
    required property VelmoraApp app

    Repeater {
        model: [
            { key: "Ctrl+1", tab: SidebarTabInfo.home },
            { key: "Ctrl+2", tab: SidebarTabInfo.episodes },
            { key: "Ctrl+3", tab: SidebarTabInfo.vazavar },
            { key: "Ctrl+4", tab: SidebarTabInfo.photos },
            { key: "Ctrl+5", tab: SidebarTabInfo.bands },
            { key: "Ctrl+6", tab: SidebarTabInfo.guests },
            { key: "Ctrl+7", tab: SidebarTabInfo.messages },
            { key: "Ctrl+8", tab: SidebarTabInfo.notifications },
            { key: "Ctrl+9", tab: SidebarTabInfo.search },
            { key: "Ctrl+0", tab: SidebarTabInfo.concerts }
        ]
        delegate: Item {
            id: entry
            required property var modelData
            Shortcut {
                sequence: entry.modelData.key
                context: Qt.ApplicationShortcut
                onActivated: shortcuts.app.content.selectedTab = entry.modelData.tab
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: shortcuts.app.showSettings = true
    }
    Shortcut {
        // The standard Quit keys of the desktops the app runs on, as the menu shows them.
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
