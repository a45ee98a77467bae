pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The comments' heading and, for a member, the composer; the comment rows follow it in the
// page's list.
Column {
    id: commentsHead
    required property PlayerViewModel model
    leftPadding: VmSpacing.xl
    rightPadding: VmSpacing.xl
    topPadding: VmSpacing.xl
    bottomPadding: VmSpacing.md
    spacing: VmSpacing.md
    readonly property real innerWidth: width - 2 * VmSpacing.xl

    Label {
        objectName: "commentsHeading"
        text: "Comments (" + commentsHead.model.totalCommentCount + ")"
        font: VmFont.headline
        color: VmColor.textPrimary
    }

    Column {
        objectName: "commentComposer"
        visible: commentsHead.model.isSignedIn
        width: commentsHead.innerWidth
        spacing: VmSpacing.sm
        Label {
            objectName: "commentError"
            visible: commentsHead.model.composer.errorMessage !== ""
            width: parent.width
            text: commentsHead.model.composer.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VmFont.caption
            color: VmColor.systemRed
        }
        Row {
            width: parent.width
            spacing: VmSpacing.sm
            ScrollView {
                id: commentScroll
                width: parent.width - sendComment.width - VmSpacing.sm
                // One to five lines, then it scrolls.
                height: Math.min(commentField.implicitHeight,
                                 5 * commentField.font.pixelSize * 1.3 + commentField.topPadding
                                 + commentField.bottomPadding)
                background: Rectangle {
                    radius: 8
                    color: VmColor.surface
                    FocusRing {
                        shown: commentField.activeFocus
                        ownerRadius: 8
                    }
                }
                TextArea {
                    id: commentField
                    objectName: "commentField"
                    placeholderText: "Add a comment..."
                    placeholderTextColor: VmColor.textTertiary
                    text: commentsHead.model.composer.text
                    onTextChanged: if (text !== commentsHead.model.composer.text) commentsHead.model.composer.text = text
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: VmFont.body
                    color: VmColor.textPrimary
                    padding: VmSpacing.sm
                    background: null
                    Accessible.name: "Add a comment"
                    // Return starts a new line; Tab leaves the field as everywhere else.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                }
            }
            PlainButton {
                id: sendComment
                objectName: "sendCommentButton"
                y: Math.max(0, (Math.min(commentScroll.height, 40) - height) / 2)
                padding: 2
                enabled: commentsHead.model.composer.canSend
                fallbackFocus: commentField
                text: "Send Comment"
                onClicked: commentsHead.model.sendComment()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: SymbolImage {
                    symbol: "paperplane.fill"
                    size: 16
                    color: VmColor.accent
                }
            }
        }
    }
}
