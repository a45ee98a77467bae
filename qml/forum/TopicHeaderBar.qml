pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The topic page's top bar: Back on the left; Share, Subscribe, Save and Edit Topic on the right.
Item {
    id: bar
    property TopicDetailViewModel model
    width: parent.width
    height: headerRow.implicitHeight + 2 * VmSpacing.md
    Row {
        id: headerRow
        x: VmSpacing.md
        anchors.verticalCenter: parent.verticalCenter
        PlainButton {
            objectName: "backButton"
            visible: bar.model.hasBack
            text: "Back"
            focus: true
            onClicked: bar.model.goBack()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            contentItem: Row {
                spacing: VmSpacing.xs
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.left"
                    size: 12
                    color: VmColor.accent
                }
                Label {
                    text: "Back"
                    font: VmFont.bodyMedium
                    color: VmColor.accent
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: VmSpacing.md
        anchors.verticalCenter: parent.verticalCenter
        spacing: VmSpacing.md
        IconButton {
            id: shareButton
            objectName: "shareButton"
            visible: bar.model.canShare
            symbol: "square.and.arrow.up"
            text: "Share"
            onClicked: {
                shareMenu.popup(shareButton, 0, shareButton.height)
                shareMenu.currentIndex = 0
            }
            ShareMenu {
                id: shareMenu
                objectName: "shareMenu"
                link: bar.model.shareLink
            }
        }
        IconButton {
            objectName: "subscribeButton"
            visible: bar.model.isSignedIn
            symbol: bar.model.isSubscribed ? "bell.fill" : "bell"
            color: bar.model.isSubscribed ? VmColor.accent : VmColor.textTertiary
            text: bar.model.isSubscribed ? "Unsubscribe" : "Subscribe"
            ToolTip.visible: hovered
            ToolTip.text: text
            ToolTip.delay: 500
            onClicked: bar.model.toggleSubscribeAction()
        }
        IconButton {
            objectName: "saveButton"
            visible: bar.model.isSignedIn
            symbol: bar.model.isSaved ? "bookmark.fill" : "bookmark"
            color: bar.model.isSaved ? VmColor.accent : VmColor.textTertiary
            text: bar.model.isSaved ? "Unsave" : "Save"
            ToolTip.visible: hovered
            ToolTip.text: text
            ToolTip.delay: 500
            onClicked: bar.model.toggleSaveAction()
        }
        IconButton {
            objectName: "editButton"
            visible: bar.model.isOwnTopic
            symbol: "pencil"
            text: "Edit Topic"
            ToolTip.visible: hovered
            ToolTip.text: text
            ToolTip.delay: 500
            onClicked: bar.model.editTopic()
        }
    }
}
