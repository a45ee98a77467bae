pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// One comment of the episode page, a row of its comment list: a site comment (name, time,
// body), or a comment mirrored from the video platform or the social network (picture, name,
// source badge, time, body, thumbs-up) with its reply thread under it. Tab reaches the row, and
// the menu key or Shift+F10 opens its menu as a right click does.
Column {
    id: cell

    property PlayerViewModel screen
    required property int index
    required property string kind
    required property string authorName
    required property string body
    required property string timeText
    required property bool hasAvatar
    required property url avatarUrl
    required property real likeCount
    required property string likeCountText
    required property bool isLiked
    required property bool isLiking
    required property ExternalCommentReplyThreadModel replyThread

    readonly property bool mirrored: kind !== "site"
    readonly property color likeTint: isLiked ? VmColor.accent : VmColor.textTertiary

    // `at`: the row, when opened from the keyboard; null at the pointer.
    signal menuRequested(Item at)

    function faded(c) {
        return Qt.rgba(c.r, c.g, c.b, 0.7)
    }

    Item {
        id: row
        objectName: "commentRow"
        width: cell.width
        height: content.implicitHeight

        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: cell.authorName + ": " + cell.body
        Keys.onMenuPressed: cell.menuRequested(row)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                cell.menuRequested(row)
                event.accepted = true
            }
        }
        FocusRing {
            spread: 0
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: cell.menuRequested(null)
        }

        Column {
            id: content
            width: parent.width
            padding: VmSpacing.sm
            spacing: VmSpacing.xs
            readonly property real innerWidth: width - 2 * padding

            RowLayout {
                width: content.innerWidth
                spacing: VmSpacing.sm
                Avatar {
                    objectName: "commentAvatar"
                    visible: cell.kind === "facebook" || cell.hasAvatar
                    implicitWidth: 20
                    implicitHeight: 20
                    source: cell.avatarUrl
                    symbolSize: 10
                    plainUntilLoaded: true
                }
                Label {
                    objectName: "commentAuthor"
                    // A long name gives way to the badge and the time.
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: cell.authorName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: VmFont.caption.family
                    font.pixelSize: VmFont.caption.pixelSize
                    font.weight: Font.Medium
                    color: VmColor.accent
                }
                Label {
                    objectName: "sourceBadge"
                    visible: cell.mirrored
                    text: cell.kind === "youtube" ? "YouTube" : "Facebook"
                    font.family: VmFont.systemFamily
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    color: cell.faded(VmColor.textPrimary)
                    leftPadding: 5
                    rightPadding: 5
                    topPadding: 1
                    bottomPadding: 1
                    background: Rectangle {
                        radius: 3
                        color: cell.kind === "youtube" ? cell.faded(VmColor.systemRed) : cell.faded(VmColor.systemBlue)
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    visible: text !== ""
                    text: cell.timeText
                    textFormat: Text.PlainText
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
            }

            MarkupTextView {
                objectName: "commentBody"
                width: content.innerWidth
                text: cell.body
                font: VmFont.body
                color: VmColor.textPrimary
            }

            PlainButton {
                id: likeButton
                objectName: "commentLikeButton"
                visible: cell.mirrored
                enabled: cell.screen.isSignedIn && !cell.isLiking
                text: (cell.isLiked ? "Liked" : "Like") + (cell.likeCount >= 1 ? ", " + cell.likeCountText : "")
                onClicked: cell.screen.likeCommentAt(cell.index)
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                contentItem: Row {
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: cell.isLiked ? "hand.thumbsup.fill" : "hand.thumbsup"
                        size: 10
                        color: cell.likeTint
                    }
                    Label {
                        visible: cell.likeCount >= 1
                        anchors.verticalCenter: parent.verticalCenter
                        text: cell.likeCountText
                        font: VmFont.caption
                        color: cell.likeTint
                    }
                }
            }
        }
    }

    // Under every mirrored comment; whether it draws anything is its own affair.
    Item {
        visible: cell.mirrored
        width: cell.width
        height: visible ? thread.height + VmSpacing.xs : 0
        ExternalCommentReplyThread {
            id: thread
            x: VmSpacing.sm
            width: parent.width - VmSpacing.sm
            thread: cell.replyThread
        }
    }
}
