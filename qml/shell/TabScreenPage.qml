import QtQuick
import Velmora

// The detail area's page for the tab chosen in the sidebar. The detail area loads it by address
// and hands it the content view, `shell`, whose navigation state it follows.
Loader {
    id: tabLoader
    required property ContentView shell
    // Screens load by address, so the start-up does not compile them.
    readonly property int tab: tabLoader.shell.content.selectedTab
    readonly property string screenFile: tab === SidebarTabInfo.home ? "HomeView.qml"
                                       : tab === SidebarTabInfo.episodes ? "EpisodesView.qml"
                                       : tab === SidebarTabInfo.vazavar ? "VazaVarView.qml"
                                       : tab === SidebarTabInfo.messages ? "MessagesView.qml"
                                       : tab === SidebarTabInfo.notifications ? "NotificationsView.qml"
                                       : tab === SidebarTabInfo.bands ? "BandListView.qml"
                                       : tab === SidebarTabInfo.guests ? "GuestListView.qml"
                                       : tab === SidebarTabInfo.concerts ? "ConcertGuideView.qml"
                                       : tab === SidebarTabInfo.newReleases ? "NewReleasesView.qml"
                                       : tab === SidebarTabInfo.search ? "SearchView.qml"
                                       : tab === SidebarTabInfo.photos ? "PhotosView.qml" : ""
    function show() {
        if (screenFile === "HomeView.qml" && (!tabLoader.shell.firstFrameShown || !tabLoader.shell.buildsHome))
            source = ""
        else if (screenFile !== "")
            setSource(screenFile, { app: tabLoader.shell.app })
        else
            setSource("TabPlaceholder.qml", { shell: tabLoader.shell })
    }
    onScreenFileChanged: show()
    Connections {
        target: tabLoader.shell
        function onFirstFrameShownChanged() {
            if (tabLoader.status === Loader.Null)
                tabLoader.show()
        }
    }
    // The site pages lead back to Home.
    Connections {
        target: tabLoader.item
        ignoreUnknownSignals: true
        function onBack() { tabLoader.shell.content.selectedTab = SidebarTabInfo.home }
    }
    Component.onCompleted: show()
}
