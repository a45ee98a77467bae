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
                           : root.content.route === ContentViewModel.UserProfile ? memberPage
                           : root.content.route === ContentViewModel.Band ? bandPage
                           : root.content.route === ContentViewModel.Guest ? guestPage : itemPage
            onLoaded: root.focusFirstControl(detail)
        }
    }

    // Home, the screen shown at start, is built once the window has shown its first frame,
    // which then costs no more than the shell's.
    property bool firstFrameShown: false
    // False for the start-up benchmark's shell alone: Home is then never built.
    property bool buildsHome: true
    Connections {
        target: root.Window.window
        enabled: !root.firstFrameShown
        function onFrameSwapped() { root.firstFrameShown = true }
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
        id: bandPage
        Loader {
            id: bandLoader
            // One page for every band slug: a related band reaches the page already shown.
            Component.onCompleted: setSource("BandDetailView.qml",
                                             { app: root.app, bandSlug: root.content.selectedBandSlug })
            onLoaded: root.focusFirstControl(bandLoader)
            Binding {
                target: bandLoader.item
                property: "bandSlug"
                value: root.content.selectedBandSlug
                when: bandLoader.item !== null && root.content.route === ContentViewModel.Band
            }
        }
    }

    Component {
        id: guestPage
        Loader {
            id: guestLoader
            // One page for every guest slug: a co-guest reaches the page already shown.
            Component.onCompleted: setSource("GuestDetailView.qml",
                                             { app: root.app, guestSlug: root.content.selectedGuestSlug })
            onLoaded: root.focusFirstControl(guestLoader)
            Binding {
                target: guestLoader.item
                property: "guestSlug"
                value: root.content.selectedGuestSlug
                when: guestLoader.item !== null && root.content.route === ContentViewModel.Guest
            }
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
            readonly property int tab: root.content.selectedTab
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
                if (screenFile === "HomeView.qml" && (!root.firstFrameShown || !root.buildsHome))
                    source = ""
                else if (screenFile !== "")
                    setSource(screenFile, { app: root.app })
                else
                    sourceComponent = placeholderScreen
            }
            onScreenFileChanged: show()
            Connections {
                target: root
                function onFirstFrameShownChanged() {
                    if (tabLoader.status === Loader.Null)
                        tabLoader.show()
                }
            }
            // The site pages lead back to Home.
            Connections {
                target: tabLoader.item
                ignoreUnknownSignals: true
                function onBack() { root.content.selectedTab = SidebarTabInfo.home }
            }
            Component.onCompleted: show()
        }
    }

    Component {
        id: placeholderScreen
        PlaceholderPage {
            readonly property int tab: root.content.selectedTab
            title: SidebarTabInfo.title(tab)
        }
    }
    // qmllint enable unqualified
}
