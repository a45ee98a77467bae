pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The window's content: the sidebar and the detail area routed by the navigation state.
SplitView {
    id: root
    required property VelmoraApp app
    readonly property ContentViewModel content: app.content

    orientation: Qt.Horizontal
    handle: ContentSplitHandle {}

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
        // on its first control. Each page is a file of its own, loaded by address with this view:
        // a component declared here would be bound to this file, and Qt 6.4's Loader cannot make
        // one.
        Loader {
            id: detail
            anchors.fill: parent
            readonly property string page: root.content.route === ContentViewModel.TabScreen ? "TabScreenPage.qml"
                                          : root.content.route === ContentViewModel.Player ? "PlayerPage.qml"
                                          : root.content.route === ContentViewModel.Topic ? "TopicPage.qml"
                                          : root.content.route === ContentViewModel.UserProfile ? "MemberPage.qml"
                                          : root.content.route === ContentViewModel.Band ? "BandPage.qml"
                                          : root.content.route === ContentViewModel.Guest ? "GuestPage.qml"
                                          : "RoutePlaceholder.qml"
            onPageChanged: setSource(page, { shell: root })
            Component.onCompleted: setSource(page, { shell: root })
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
}
