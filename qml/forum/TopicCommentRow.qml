pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// One comment: the author line, the body and the score, indented by its depth; under it
// the inline editor while it is edited and, for members, its reaction chips. Its menu opens
// on a secondary click, or from the keyboard with the menu key or Shift+F10.
FocusScope {
    id: row
    property TopicDetailViewModel screen
    required property int index
    required property real commentId
    required property string authorName
    required property url avatar
    required property string timeText
    required property string body
    required property int indent
    required property real depth
    required property real voteScore
    required property string voteScoreText
    required property real replyCount
    required property string replyCountText
    required property bool isOwn
    required property var reactions
    required property string accessibleText
    readonly property bool isEditing: row.screen.comments.editingCommentId === commentId
    readonly property bool isSignedIn: row.screen.isSignedIn
    readonly property real contentX: VmSpacing.xl + (depth >= 1 ? indent + 2 + VmSpacing.md : 0)
    height: block.implicitHeight + 2 * VmSpacing.md + 1
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleText
    function openMenu(x, y) {
        commentMenu.popup(row, x, y)
        commentMenu.currentIndex = 0
    }
    // A closed editor hands the keyboard focus back to its comment once the bindings have
    // settled, with the comment laid out without the editor, so keeping the comment in
    // sight does not scroll for an editor that is gone. The timer goes with the row.
    Timer {
        id: focusReturn
        interval: 0
        onTriggered: {
            if (!editorSlot.activeFocus || editorSlot.active)
                return
            block.forceLayout()
            editorSlot.focus = false
        }
    }
    Keys.onMenuPressed: openMenu(contentX, VmSpacing.md)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            openMenu(contentX, VmSpacing.md)
            event.accepted = true
        }
    }
    // Only while the row itself, not its editor or a chip, has the focus.
    FocusRing { shown: row.activeFocus && row.Window.activeFocusItem === row; spread: -2 }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => row.openMenu(eventPoint.position.x, eventPoint.position.y)
    }

    Rectangle {
        visible: row.depth >= 1
        x: VmSpacing.xl + row.indent
        y: VmSpacing.md
        width: 2
        height: rowContent.implicitHeight
        color: VmColor.border
    }
    Column {
        id: block
        x: row.contentX
        y: VmSpacing.md
        width: parent.width - x - VmSpacing.xl
        spacing: VmSpacing.xs
        Column {
            id: rowContent
            width: parent.width
            spacing: VmSpacing.sm
            Item {
                width: parent.width
                height: 20
                Row {
                    spacing: VmSpacing.sm
                    anchors.verticalCenter: parent.verticalCenter
                    Avatar {
                        width: 20
                        height: 20
                        source: row.avatar
                        placeholderSymbol: ""
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        // A long name gives way to the time.
                        width: Math.min(implicitWidth, rowContent.width - 20 - 2 * VmSpacing.sm
                                        - commentTime.implicitWidth)
                        text: row.authorName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: VmFont.caption
                        color: VmColor.textSecondary
                    }
                }
                Label {
                    id: commentTime
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.timeText
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
            }
            MarkupTextView {
                width: parent.width
                text: row.body
                selectable: true
            }
            Row {
                spacing: VmSpacing.lg
                Counter {
                    symbol: "arrow.up.arrow.down"
                    value: row.voteScoreText
                    Accessible.name: "Score " + value
                }
                Counter {
                    visible: row.replyCount >= 1
                    symbol: "bubble.right"
                    value: row.replyCountText
                    Accessible.name: value + (row.replyCount === 1 ? " reply" : " replies")
                }
            }
        }
        Loader {
            id: editorSlot
            active: row.isEditing
            visible: active
            width: parent.width
            // By address: Qt 6.4's Loader makes its item in a context of its own, which a
            // component bound to this file refuses.
            Component.onCompleted: setSource("TopicCommentEditor.qml", { comments: Qt.binding(() => row.screen.comments) })
            // A row made while its comment is edited gets the editor only once the row is
            // complete, after the column has been laid out without it: lay it out again now, so
            // the list places the row at its full height and not one turn later.
            onLoaded: block.forceLayout()
            onActiveChanged: if (!active) focusReturn.restart()
        }
        Row {
            objectName: "commentReactions"
            visible: row.isSignedIn
            spacing: VmSpacing.xs
            Repeater {
                model: row.reactions
                delegate: TopicReactionChip {
                    small: true
                    onClicked: row.screen.comments.reactAction(row.commentId, key)
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: VmSpacing.xl
        width: parent.width - 2 * VmSpacing.xl
        height: 1
        color: VmColor.border
    }

   
    // Editing and deleting are the author's, reporting another member's.
    ActionMenu {
        id: commentMenu
        objectName: "commentMenu"
        actions: {
            const list = [{ text: "Copy Text", run: () => row.screen.comments.copyText(row.index) }]
            if (row.isOwn) {
                list.push({ text: "Edit", separated: true, run: () => row.screen.comments.startEditing(row.index) })
                list.push({ text: "Delete Comment", color: VmColor.systemRed,
                            run: () => row.screen.comments.deleteAction(row.index) })
            } else if (row.isSignedIn) {
                list.push({ text: "Report", separated: true, run: () => row.screen.comments.reportAction(row.index) })
            }
            return list
        }
    }
}
