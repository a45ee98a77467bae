import QtQuick
import Velmora

// The page of a tab whose screen is not here yet, loaded by address with the content view,
// `shell`, whose selected tab it names.
PlaceholderPage {
    id: page
    required property ContentView shell
    readonly property int tab: page.shell.content.selectedTab
    title: SidebarTabInfo.title(tab)
}
