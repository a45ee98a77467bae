pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The pill that follows or unfollows a band: the heart, "Follow" or "Following", and the
// follower count from one on. Disabled while signed out (and dimmed) or while a toggle runs.
AbstractButton {
    id: button
    property VelmoraApp app
    property real bandId
    // The app makes the button's model unless one is given.
    property FollowButtonModel model: app ? app.makeFollowButtonModel(button) : null

    readonly property bool following: model ? model.isFollowing : false
    readonly property color foreground: following ? VmColor.background : VmColor.accent

    onBandIdChanged: if (model) model.bandId = bandId
    // The status loads when the button first comes on screen, not while its page still waits.
    property bool appeared: false
    function appearOnce() {
        if (appeared || !visible || !model)
            return
        appeared = true
        model.appear()
    }
    onVisibleChanged: appearOnce()
    Component.onCompleted: {
        model.bandId = bandId
        appearOnce()
    }

    enabled: model && model.isSignedIn && !model.isLoading
    opacity: model && model.isSignedIn ? 1.0 : 0.5
    focusPolicy: Qt.StrongFocus
    text: following ? "Following" : "Follow"
    Accessible.name: model && model.followerCountText !== "" ? text + " " + model.followerCountText : text
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    onClicked: model.toggle()

    leftPadding: VmSpacing.lg
    rightPadding: VmSpacing.lg
    topPadding: VmSpacing.sm
    bottomPadding: VmSpacing.sm
    contentItem: Row {
        spacing: VmSpacing.xs
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.following ? "heart.fill" : "heart"
            color: button.foreground
            size: 12
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: VmFont.bodyMedium
            color: button.foreground
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: button.model ? button.model.followerCountText : ""
            font: VmFont.caption
            color: button.foreground
        }
    }
    background: Rectangle {
        radius: height / 2
        color: button.following ? VmColor.accent : "transparent"
        border.width: 1.5
        border.color: VmColor.accent
    }
    FocusRing {
        ownerRadius: button.height / 2
    }
}
