pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora

// The block pinned below the tabs: the episode watched last, the member's card and the
// account controls (the member's row and "Sign Out", or the three sign-in buttons).
Column {
    id: sidebarFooter
    required property SidebarModel model
    required property SignInModel signIn
    readonly property AuthStore authStore: model.authStore
    readonly property var tile: model.continueWatching
    readonly property var card: model.memberCard

    padding: VmSpacing.md
    spacing: VmSpacing.md
    readonly property real innerWidth: width - 2 * padding

    // The parts a signed-out first screen does not show are made when they first show, from
    // files of their own, so the start-up neither builds nor compiles them; once made, they
    // stay and are hidden.
    component LazyPart: Loader {
        property bool shown
        property string file
        property var initialProperties
        visible: shown
        width: sidebarFooter.innerWidth
        onShownChanged: load()
        Component.onCompleted: load()
        function load() {
            if (shown && status === Loader.Null)
                setSource(file, initialProperties)
        }
    }

    LazyPart {
        shown: sidebarFooter.tile !== undefined
        file: "ContinueWatchingTile.qml"
        initialProperties: ({ model: sidebarFooter.model })
    }

    LazyPart {
        shown: sidebarFooter.authStore.isSignedIn && sidebarFooter.card !== undefined
        file: "MemberCard.qml"
        initialProperties: ({ model: sidebarFooter.model })
    }

    // The account area.
    Spinner {
        visible: sidebarFooter.authStore.isLoading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 34
        height: 34
    }

    LazyPart {
        shown: !sidebarFooter.authStore.isLoading && sidebarFooter.authStore.isSignedIn
        file: "MemberArea.qml"
        initialProperties: ({ model: sidebarFooter.model, signIn: sidebarFooter.signIn })
    }

    Column {
        objectName: "signInArea"
        visible: !sidebarFooter.authStore.isLoading && !sidebarFooter.authStore.isSignedIn
        width: sidebarFooter.innerWidth
        spacing: VmSpacing.sm

        component SignInButton: AbstractButton {
            id: signInButton
            property string symbol
            property int symbolSize: 14
            property color fill
            property color ink
            width: parent.width
            height: 28
            hoverEnabled: true
            background: Rectangle {
                radius: VmRadius.sm
                color: signInButton.fill
                opacity: signInButton.hovered ? 0.9 : 1
            }
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: VmSpacing.xs
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: signInButton.symbol
                        size: signInButton.symbolSize
                        color: signInButton.ink
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: signInButton.text
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: signInButton.ink
                    }
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Accessible.onPressAction: signInButton.clicked()
            Keys.onReturnPressed: signInButton.clicked()
            Keys.onEnterPressed: signInButton.clicked()
            FocusRing {}
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Sign In With"
            font.pixelSize: 11
            font.weight: Font.Medium
            color: VmColor.textSecondary
        }
        SignInButton {
            objectName: "googleButton"
            text: "Google"
            symbol: "g.circle.fill"
            fill: VmColor.googleFill
            ink: "white"
            onClicked: sidebarFooter.signIn.signInWithGoogle()
        }
        SignInButton {
            objectName: "facebookButton"
            text: "Facebook"
            symbol: "f.circle.fill"
            fill: VmColor.facebookFill
            ink: "white"
            onClicked: sidebarFooter.signIn.signInWithFacebook()
        }
        SignInButton {
            objectName: "appleButton"
            text: "Sign in with Apple"
            symbol: "apple.logo"
            symbolSize: 13
            fill: "white"
            ink: "black"
            onClicked: sidebarFooter.signIn.signInWithApple()
        }
    }

    // The alert and the profile sheet are made when they first show, loaded by address with what
    // they read handed over: a component declared here would be bound to this file, and Qt 6.4's
    // Loader cannot make one.
    Loader {
        active: !sidebarFooter.authStore.isLoading && !sidebarFooter.authStore.isSignedIn && sidebarFooter.authStore.signInError !== ""
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active && !item)
                setSource("SignInErrorAlert.qml", { authStore: sidebarFooter.authStore, signIn: sidebarFooter.signIn })
        }
    }

    // Loaded by address, so the start-up does not compile the sheet.
    Loader {
        id: profileSheet
        readonly property bool shown: sidebarFooter.model.showProfile
        onShownChanged: {
            if (shown)
                setSource("ProfileView.qml", { sidebar: sidebarFooter.model, visible: true })
            else
                source = ""
        }
        Connections {
            target: profileSheet.item
            ignoreUnknownSignals: true
            function onClosed() { sidebarFooter.model.showProfile = false }
        }
    }
}
