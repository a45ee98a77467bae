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

    Pressable {
        objectName: "continueWatching"
        visible: sidebarFooter.tile !== undefined
        width: sidebarFooter.innerWidth
        height: tileBody.height
        Accessible.name: "Continue Watching: " + (sidebarFooter.tile !== undefined ? sidebarFooter.tile.title : "")
        onActivated: sidebarFooter.model.openContinueWatching()

        HoverLift {
            anchors.fill: parent
            liftScale: 1.02
            glowEnabled: true
            radius: VmRadius.sm

            Rectangle {
                id: tileBody
                width: parent.width
                height: tileRow.height + 2 * VmSpacing.sm
                radius: VmRadius.sm
                color: VmColor.surface

                Row {
                    id: tileRow
                    x: VmSpacing.sm
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: VmSpacing.sm

                    Rectangle {
                        readonly property url source: sidebarFooter.tile !== undefined ? sidebarFooter.tile.thumbnail : ""
                        visible: String(source) !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48
                        height: 36
                        radius: 4
                        clip: true
                        color: VmColor.border
                        Image {
                            anchors.fill: parent
                            // Only web addresses are loaded; anything else keeps the grey frame.
                            source: /^https?:/i.test(String(parent.source)) ? parent.source : ""
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            visible: status === Image.Ready
                        }
                    }
                    Column {
                        id: tileText
                        anchors.verticalCenter: parent.verticalCenter
                        width: tileBody.width - 2 * VmSpacing.sm - (tileRow.children[0].visible ? 48 + tileRow.spacing : 0)
                        spacing: 2
                        Label {
                            width: parent.width
                            text: sidebarFooter.tile !== undefined ? sidebarFooter.tile.title : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: VmFont.caption
                            color: VmColor.textPrimary
                        }
                        Rectangle {
                            width: parent.width
                            height: 3
                            radius: 1.5
                            color: VmColor.border
                            Rectangle {
                                width: parent.width * (sidebarFooter.tile !== undefined ? sidebarFooter.tile.progress : 0)
                                height: parent.height
                                radius: 1.5
                                gradient: VmColor.accentGradient
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "memberCard"
        visible: sidebarFooter.authStore.isSignedIn && sidebarFooter.card !== undefined
        width: sidebarFooter.innerWidth
        height: cardColumn.height + 2 * VmSpacing.sm
        radius: VmRadius.sm
        color: VmColor.surface

        component Figure: Column {
            property string value
            property string label
            spacing: 1
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: parent.value
                font: VmFont.bodyMedium
                color: VmColor.textPrimary
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: parent.label
                font.pixelSize: 9
                color: VmColor.textTertiary
            }
        }

        Column {
            id: cardColumn
            anchors.centerIn: parent
            spacing: VmSpacing.sm
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: VmSpacing.lg
                Figure { value: sidebarFooter.card ? sidebarFooter.card.followerCountText : ""; label: "Followers" }
                Figure { value: sidebarFooter.card ? sidebarFooter.card.followingCountText : ""; label: "Following" }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: sidebarFooter.card !== undefined && sidebarFooter.card.badges.length > 0
                spacing: VmSpacing.xs
                Repeater {
                    model: sidebarFooter.card ? sidebarFooter.card.badges : []
                    delegate: Rectangle {
                        id: badge
                        required property memberCardBadge modelData
                        width: 20
                        height: 20
                        radius: 10
                        color: modelData.color.valid ? modelData.color : VmColor.border
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.label
                        Label {
                            anchors.centerIn: parent
                            text: badge.modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            color: VmColor.inkOn(badge.color)
                        }
                        HoverHandler { id: badgeHover }
                        ToolTip.visible: badgeHover.hovered
                        ToolTip.text: modelData.label
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: sidebarFooter.card !== undefined && sidebarFooter.card.moreBadges > 0
                    text: "+" + (sidebarFooter.card ? sidebarFooter.card.moreBadges : 0)
                    font.pixelSize: 9
                    color: VmColor.textTertiary
                }
            }
        }
    }

    // The account area.
    Spinner {
        visible: sidebarFooter.authStore.isLoading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 34
        height: 34
    }

    Column {
        objectName: "memberArea"
        visible: !sidebarFooter.authStore.isLoading && sidebarFooter.authStore.isSignedIn
        width: sidebarFooter.innerWidth
        spacing: VmSpacing.sm

        Pressable {
            objectName: "memberRow"
            width: parent.width
            height: 28
            Accessible.name: sidebarFooter.model.accountName
            onActivated: sidebarFooter.model.showProfile = true

            HoverRow {
                width: parent.width
                height: parent.height
                Row {
                    x: VmSpacing.xs
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: VmSpacing.sm
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "person.circle.fill"
                        size: 16
                        color: VmColor.accent
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: sidebarFooter.innerWidth - 40
                        text: sidebarFooter.model.accountName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: VmFont.caption
                        color: VmColor.textSecondary
                    }
                }
            }
        }
        Pressable {
            objectName: "signOutButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: signOutLabel.implicitWidth + 2 * VmSpacing.xs
            height: signOutLabel.implicitHeight + 2
            ringRadius: 4
            ringSpread: 1
            Accessible.name: signOutLabel.text
            onActivated: sidebarFooter.signIn.signOut()
            Label {
                id: signOutLabel
                anchors.centerIn: parent
                text: "Sign Out"
                font: VmFont.caption
                color: VmColor.textTertiary
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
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
