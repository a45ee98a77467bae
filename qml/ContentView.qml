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
        signIn: root.app.signIn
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
            sourceComponent: root.content.route === ContentViewModel.TabScreen ? tabScreen
                           : root.content.route === ContentViewModel.Player ? playerPage
                           : root.content.route === ContentViewModel.Topic ? topicPage
                           : root.content.route === ContentViewModel.UserProfile ? memberPage : itemPage
            onLoaded: root.focusFirstControl(detail)
        }
    }

    function focusFirstControl(loader) {
        if (loader.Window.activeFocusItem !== loader)
            return
        const next = loader.item.nextItemInFocusChain(true)
        for (let p = next; p; p = p.parent) {
            if (p === loader.item) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
    // qmllint disable unqualified
    Component {
        id: playerPage
        Loader {
            id: playerLoader
            // A new page for another episode; choosing the episode shown keeps its page. Loaded
            // by address, so the start-up does not compile it.
            property string shownId
            function show() {
                if (root.content.route !== ContentViewModel.Player || root.content.selectedVideoId === shownId)
                    return
                shownId = root.content.selectedVideoId
                setSource("PlayerView.qml", { app: root.app })
            }
            Connections {
                target: root.content
                function onRouteChanged() { show() }
            }
            Component.onCompleted: show()
            onLoaded: root.focusFirstControl(playerLoader)
        }
    }

    Component {
        id: topicPage
        Loader {
            id: topicLoader
            // A new page for another topic; choosing the topic shown keeps its page.
            property var shownId
            function show() {
                if (root.content.route !== ContentViewModel.Topic || root.content.selectedTopicId === shownId)
                    return
                shownId = root.content.selectedTopicId
                setSource("TopicDetailView.qml", { app: root.app, topicId: shownId })
            }
            Connections {
                target: root.content
                function onRouteChanged() { topicLoader.show() }
            }
            Component.onCompleted: show()
            onLoaded: root.focusFirstControl(topicLoader)
        }
    }

    Component {
        id: memberPage
        Loader {
            id: memberLoader
            // A new profile for another member. Loaded by address, so the start-up does not
            // compile it.
            property string shownUID
            function show() {
                if (root.content.route !== ContentViewModel.UserProfile || root.content.selectedUserUID === shownUID)
                    return
                shownUID = root.content.selectedUserUID
                setSource("UserProfileView.qml", { app: root.app })
            }
            Connections {
                target: root.content
                function onRouteChanged() { memberLoader.show() }
            }
            Component.onCompleted: show()
            onLoaded: root.focusFirstControl(memberLoader)
        }
    }

    Component {
        id: itemPage
        PlaceholderPage {
            readonly property int route: root.content.route
            title: route === ContentViewModel.UserProfile ? root.content.selectedUserUID
                 : route === ContentViewModel.Band ? root.content.selectedBandSlug
                 : root.content.selectedGuestSlug
            subtitle: route === ContentViewModel.UserProfile ? "Member"
                    : route === ContentViewModel.Band ? "Band" : "Guest"
            showBack: true
            onBack: {
                switch (route) {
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
            readonly property bool showsVazaVar: root.content.selectedTab === SidebarTabInfo.vazavar
            readonly property bool showsNotifications: root.content.selectedTab === SidebarTabInfo.notifications
            function show() {
                if (showsEpisodes)
                    setSource("EpisodesView.qml", { app: root.app })
                else if (showsVazaVar)
                    setSource("VazaVarView.qml", { app: root.app })
                else if (showsNotifications)
                    setSource("NotificationsView.qml", { app: root.app })
                else
                    sourceComponent = placeholderScreen
            }
            onShowsEpisodesChanged: show()
            onShowsVazaVarChanged: show()
            onShowsNotificationsChanged: show()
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
    // qmllint enable unqualified
}
