pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The episode's title, views and fires, its description, shortened until "Show more", and
// its bands' chips.
Column {
    id: info
    required property PlayerViewModel model
    padding: VmSpacing.xl
    spacing: VmSpacing.md
    readonly property real innerWidth: width - 2 * VmSpacing.xl

    Label {
        objectName: "titleLabel"
        width: info.innerWidth
        text: info.model.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VmFont.title
        color: VmColor.textPrimary
    }

    Row {
        spacing: VmSpacing.lg
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: VmSpacing.xs
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "eye"
                size: 14
                color: VmColor.textSecondary
            }
            Label {
                objectName: "viewCountLabel"
                text: info.model.viewCountText
                font: VmFont.body
                color: VmColor.textSecondary
            }
        }
        PlayerPageButton {
            objectName: "likeButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: info.model.isLiked ? "flame.fill" : "flame"
            iconSize: 14
            text: info.model.likeCountText
            font: VmFont.body
            tint: info.model.isLiked ? VmColor.accent : VmColor.textSecondary
            enabled: info.model.isSignedIn && !info.model.isLiking
            opacity: info.model.isSignedIn ? 1 : 0.5
            Accessible.name: (info.model.isLiked ? "Liked, " : "Like, ") + info.model.likeCountText
            onClicked: info.model.likeAction()
        }
    }

    Column {
        visible: info.model.hasDescription
        width: info.innerWidth
        spacing: VmSpacing.xs
        Item {
            width: parent.width
            height: description.implicitHeight
            clip: true
            MotionSafeAnimation on height {
                NumberAnimation {
                    duration: VmAnimation.standardDuration
                    easing.type: VmAnimation.standardEasing
                }
            }
            Label {
                id: description
                objectName: "descriptionLabel"
                width: parent.width
                text: info.model.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: info.model.showFullDescription ? 100000 : 3
                elide: Text.ElideRight
                font: VmFont.body
                color: VmColor.textSecondary
            }
        }
        PlayerPageButton {
            objectName: "descriptionToggle"
            visible: info.model.hasLongDescription
            text: info.model.showFullDescription ? "Show less" : "Show more"
            font: VmFont.caption
            tint: VmColor.accent
            onClicked: info.model.toggleDescription()
        }
    }

    BandPills {
        objectName: "bandPills"
        width: info.innerWidth
        bands: info.model.bands
        onTapped: slug => info.model.selectBand(slug)
    }
}
