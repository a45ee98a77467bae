pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The comments under a band or guest page: the header with the site's count, the member's
// composer or "Sign in to comment", and each top-level comment followed by its replies. Every
// failure is silent. Loads when it first comes on screen, and again for a new page id.
Column {
    id: section
    property VelmoraApp app
    property string pageType
    property real pageId
    // The app makes the section's model unless one is given.
    property PageCommentsViewModel model

    spacing: VmSpacing.lg

    onPageIdChanged: if (model) model.pageId = pageId
    property bool appeared: false
    function appearOnce() {
        if (appeared || !visible || !model)
            return
        appeared = true
        model.appear()
    }
    onVisibleChanged: appearOnce()
    Component.onCompleted: {
        if (!model && app)
            model = app.makePageCommentsViewModel(pageType, section)
        if (!model)
            return
        model.pageId = pageId
        appearOnce()
    }

    readonly property bool signedIn: model ? model.isSignedIn : false

    Row {
        spacing: VmSpacing.sm
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Comments"
            font: VmFont.headline
            color: VmColor.textPrimary
        }
        Label {
            objectName: "commentTotal"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: section.model ? section.model.totalText : ""
            font: VmFont.caption
            color: VmColor.textTertiary
        }
    }

    PageCommentComposer {
        objectName: "topLevelComposer"
        visible: section.signedIn
        width: section.width
        model: section.model
    }
    Label {
        objectName: "signInToComment"
        visible: !section.signedIn
        topPadding: VmSpacing.sm
        bottomPadding: VmSpacing.sm
        text: "Sign in to comment"
        font: VmFont.body
        color: VmColor.textTertiary
    }

    Item {
        objectName: "commentsSpinner"
        visible: section.model !== null && section.model.isLoading && !section.model.hasComments
        width: section.width
        height: visible ? spinner.height + 2 * VmSpacing.lg : 0
        Spinner {
            id: spinner
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    Column {
        objectName: "commentList"
        visible: section.model !== null && section.model.hasComments
        width: section.width
        spacing: VmSpacing.md
        Repeater {
            model: section.model ? section.model.rows : null
            delegate: commentRow
        }
    }

    Label {
        objectName: "noComments"
        visible: section.model !== null && !section.model.hasComments && !section.model.isLoading
        topPadding: VmSpacing.sm
        bottomPadding: VmSpacing.sm
        text: "No comments yet"
        font: VmFont.body
        color: VmColor.textTertiary
    }

    // The rows read the section's ids, which Qt 6.4's lint does not follow into a delegate.
    Component {
        id: commentRow
        Item {
            id: cell
            objectName: "pageCommentRow"
            required property real commentId
            required property bool isReply
            required property string displayName
            required property string createdAt
            required property string body
            required property url photoUrl
            required property bool isOwn
            required property bool canReply
            required property bool isReplyTarget

            readonly property real indent: isReply ? VmSpacing.xxl : 0
            // As wide as its content, up to the width offered; narrower rows are centred.
            readonly property real textRoom: section.width - indent - 2 * VmSpacing.md - 28 - VmSpacing.sm
            // A name line that fills the room decides alone, so the wrapped body is not measured
            // against the width it is given.
            readonly property real textWidth: isReplyTarget || nameLineWidth >= textRoom
                                              ? textRoom
                                              : Math.min(textRoom, Math.max(nameLineWidth,
                                                                            bodyText.implicitWidth,
                                                                            actions.implicitWidth))
            // The name line's natural width: the name gives way to the time when the row is full.
            readonly property real nameLineWidth: nameWidth + nameLine.spacing + timeLabel.implicitWidth
            // Measured apart from the label, whose width follows from it.
            readonly property real nameWidth: Math.ceil(nameMetrics.advanceWidth)
            TextMetrics {
                id: nameMetrics
                font: VmFont.bodyMedium
                text: cell.displayName
            }
            width: indent + card.width
            height: card.height
            x: (section.width - width) / 2

            Accessible.role: Accessible.ListItem
            Accessible.name: displayName + ": " + body

            Rectangle {
                id: card
                x: cell.indent
                width: content.width + 2 * VmSpacing.md
                height: content.height + 2 * VmSpacing.md
                radius: VmRadius.sm
                color: VmColor.surface

                Row {
                    id: content
                    x: VmSpacing.md
                    y: VmSpacing.md
                    // Set, not left to the row's own layout, so the card follows at once.
                    width: 28 + VmSpacing.sm + cell.textWidth
                    spacing: VmSpacing.sm

                    Avatar {
                        objectName: "commentAvatar"
                        width: 28
                        height: 28
                        source: cell.photoUrl
                        placeholderSymbol: "person.circle.fill"
                        placeholderFill: "transparent"
                        symbolSize: 28
                    }

                    Column {
                        width: cell.textWidth
                        spacing: VmSpacing.xs

                        Row {
                            id: nameLine
                            spacing: VmSpacing.sm
                            Label {
                                id: nameLabel
                                objectName: "commentName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(cell.nameWidth, cell.textWidth - nameLine.spacing - timeLabel.implicitWidth)
                                text: cell.displayName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: VmFont.bodyMedium
                                color: VmColor.textPrimary
                            }
                            Label {
                                id: timeLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: cell.createdAt
                                textFormat: Text.PlainText
                                font: VmFont.caption
                                color: VmColor.textTertiary
                            }
                        }

                        Label {
                            id: bodyText
                            objectName: "commentBody"
                            width: cell.textWidth
                            text: cell.body
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: VmFont.body
                            color: VmColor.textSecondary
                        }

                        Row {
                            id: actions
                            visible: cell.canReply || cell.isOwn
                            spacing: VmSpacing.md
                            PlainButton {
                                id: replyButton
                                objectName: "replyButton"
                                visible: cell.canReply
                                text: cell.isReplyTarget ? "Cancel" : "Reply"
                                Accessible.name: (cell.isReplyTarget ? "Cancel reply to " : "Reply to ")
                                                 + cell.displayName
                                onClicked: section.model.toggleReply(cell.commentId)
                                contentItem: Label {
                                    text: replyButton.text
                                    font: VmFont.caption
                                    color: VmColor.accent
                                }
                            }
                            PlainButton {
                                id: deleteButton
                                objectName: "deleteCommentButton"
                                visible: cell.isOwn
                                text: "Delete"
                                Accessible.name: "Delete comment"
                                onClicked: section.model.remove(cell.commentId)
                                contentItem: Label {
                                    text: deleteButton.text
                                    font: VmFont.caption
                                    color: VmColor.danger
                                }
                            }
                        }

                        PageCommentComposer {
                            objectName: "replyComposer"
                            visible: cell.isReplyTarget
                            width: cell.textWidth
                            model: section.model
                            parentId: cell.commentId
                            placeholder: "Write a reply..."
                            sendName: "Send Reply"
                        }
                    }
                }
            }
        }
    }
}
