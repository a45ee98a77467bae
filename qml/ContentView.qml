import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The window's content: the sidebar and the detail area routed by the navigation state.
SplitView {
    id: root
    required property VelmoraApp app
    readonly property ContentViewModel content: app.content

    orientation: Qt.Horizontal
    handle: Rectangle {
        implicitWidth: 1
        color: VmColor.border
    }

    Sidebar {
        SplitView.preferredWidth: 250
        SplitView.minimumWidth: 200
        SplitView.maximumWidth: 360
        model: root.app.sidebar
        content: root.content
    }

    Rectangle {
        SplitView.fillWidth: true
        color: VmColor.background

        // When the page that held the keyboard focus is replaced (a card opened, a back action
        // taken), the focus stays with this loader, a focus scope; the new page then takes it
        // on its first control.
        Loader {
            id: detail
            anchors.fill: parent
            sourceComponent: root.content.route === ContentViewModel.TabScreen ? tabScreen : itemPage
            onLoaded: {
                if (Window.activeFocusItem !== detail)
                    return
                const next = item.nextItemInFocusChain(true)
                for (let p = next; p; p = p.parent) {
                    if (p === item) {
                        next.forceActiveFocus(Qt.TabFocusReason)
                        return
                    }
                }
            }
        }
    }

    Component {
        id: itemPage
        PlaceholderPage {
            readonly property int route: root.content.route
            title: route === ContentViewModel.Player ? root.content.selectedVideoTitle
                 : route === ContentViewModel.Topic ? "Topic " + root.content.selectedTopicId
                 : route === ContentViewModel.UserProfile ? root.content.selectedUserUID
                 : route === ContentViewModel.Band ? root.content.selectedBandSlug
                 : root.content.selectedGuestSlug
            subtitle: route === ContentViewModel.Player ? "Episode"
                    : route === ContentViewModel.Topic ? "Vaza Var"
                    : route === ContentViewModel.UserProfile ? "Member"
                    : route === ContentViewModel.Band ? "Band" : "Guest"
            showBack: true
            onBack: {
                switch (route) {
                case ContentViewModel.Player: root.content.closeVideo(); break
                case ContentViewModel.Topic: root.content.closeTopic(); break
                case ContentViewModel.UserProfile: root.content.closeUser(); break
                case ContentViewModel.Band: root.content.closeBand(); break
                default: root.content.closeGuest()
                }
            }
        }
    }

    Component {
        id: tabScreen
        Loader {
            id: tabLoader
            // Screens load by address, so the start-up does not compile them.
            readonly property bool showsEpisodes: root.content.selectedTab === SidebarTabInfo.episodes
            function show() {
                if (showsEpisodes)
                    setSource("EpisodesView.qml", { app: root.app })
                else
                    sourceComponent = placeholderScreen
            }
            onShowsEpisodesChanged: show()
            Component.onCompleted: show()
        }
    }

    Component {
        id: placeholderScreen
        PlaceholderPage {
            readonly property int tab: root.content.selectedTab
            title: SidebarTabInfo.title(tab)
            // The concert guide and new releases lead back to Home.
            showBack: tab === SidebarTabInfo.concerts || tab === SidebarTabInfo.newReleases
            onBack: root.content.selectedTab = SidebarTabInfo.home
        }
    }
}
