pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The replies under one mirrored comment: the count line that opens and closes them, the
// rows, the member's composer and the editing of own replies. The player page gives either
// `app` and the four inputs, or a ready `thread`, and sets the width, which the rows fill.
Column {
    id: root

    property VelmoraApp app
    property string source
    property string parentCommentId
    property int totalReplyCount
    property string currentUserUID // empty: nobody signed in
    property ExternalCommentReplyThreadModel thread

    readonly property real indent: VmSpacing.xl
    readonly property bool hasThread: thread !== null

    spacing: VmSpacing.xs

    function faded(c) {
        return Qt.rgba(c.r, c.g, c.b, 0.7)
    }

    Component.onCompleted: {
        if (!thread && app)
            thread = app.makeReplyThreadModel(root, source, parentCommentId, totalReplyCount, currentUserUID)
    }

    PlainButton {
        id: countButton
        objectName: "countButton"
        visible: root.hasThread && root.thread.shownCount > 0
        text: root.hasThread ? root.thread.countText : ""
        onClicked: root.thread.toggleExpanded()
        contentItem: Row {
            spacing: VmSpacing.xs
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "bubble.left.and.bubble.right"
                size: 10
                color: VmColor.accent
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: countButton.text
                font: VmFont.caption
                color: VmColor.accent
            }
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.hasThread && root.thread.isExpanded ? "chevron.up" : "chevron.down"
                size: 8
                color: VmColor.accent
            }
        }
    }

    PlainButton {
        id: replyButton
        objectName: "replyButton"
        visible: root.hasThread && root.thread.shownCount === 0 && root.thread.isSignedIn
        text: "Reply"
        onClicked: root.thread.openForReply()
        contentItem: Row {
            spacing: VmSpacing.xs
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrowshape.turn.up.left"
                size: 10
                color: VmColor.textTertiary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: replyButton.text
                font: VmFont.caption
                color: VmColor.textTertiary
            }
        }
    }

    // Opens and closes by height, so the rows below the thread slide rather than jump.
    Item {
        objectName: "expandedArea"
        property real openness: root.hasThread && root.thread.isExpanded ? 1 : 0
        MotionSafeAnimation on openness {
            NumberAnimation { duration: VmAnimation.standardDuration; easing.type: Easing.InOutQuad }
        }
        visible: openness > 0
        width: root.width
        height: Math.round(area.implicitHeight * openness)
        clip: true

        Column {
            id: area
            x: root.indent
            width: root.width - root.indent
            spacing: VmSpacing.xs

            Spinner {
                objectName: "loadingIndicator"
                visible: root.hasThread && root.thread.isLoading && list.count === 0
                color: VmColor.textTertiary
                width: 20
                height: 20
            }

            Column {
                objectName: "replyList"
                visible: !(root.hasThread && root.thread.isLoading && list.count === 0)
                width: parent.width
                spacing: VmSpacing.xs
                Repeater {
                    id: list
                    model: root.hasThread ? root.thread.rows : null
                    delegate: Column {
                        id: cell
                        required property var replyId
                        required property string body
                        required property string authorName
                        required property string origin
                        required property string badgeText
                        required property url avatarUrl
                        required property string timeText
                        required property real likeCount
                        required property string likeCountText
                        required property bool wasEdited
                        required property bool isPending
                        required property bool isOwn
                        required property bool isEditing
                        width: area.width

                        Item {
                            id: row
                            objectName: "replyRow"
                            visible: !cell.isEditing
                            width: parent.width
                            height: rowContent.implicitHeight

                            // Tab reaches each reply, so its menu opens from the keyboard too.
                            activeFocusOnTab: true
                            Accessible.role: Accessible.ListItem
                            Accessible.name: cell.authorName + ": " + cell.body
                            Keys.onMenuPressed: rowMenu.openFor(cell, row)
                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                    rowMenu.openFor(cell, row)
                                    event.accepted = true
                                }
                            }
                            FocusRing {
                                spread: 0
                            }

                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                onTapped: rowMenu.openFor(cell, null)
                            }

                            Column {
                                id: rowContent
                                width: parent.width
                                padding: VmSpacing.xs
                                spacing: 2

                                RowLayout {
                                    width: rowContent.width - 2 * rowContent.padding
                                    spacing: VmSpacing.xs
                                    Avatar {
                                        source: cell.avatarUrl
                                        plainUntilLoaded: true
                                    }
                                    Label {
                                        Layout.minimumWidth: 0
                                        text: cell.authorName
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.family: VmFont.caption.family
                                        font.pixelSize: VmFont.caption.pixelSize
                                        font.weight: Font.Medium
                                        color: VmColor.accent
                                    }
                                    Label {
                                        objectName: "originBadge"
                                        text: cell.badgeText
                                        font.family: VmFont.systemFamily
                                        font.pixelSize: 8
                                        font.weight: Font.DemiBold
                                        // Opaque: white at 0.7 on the faded fills reads at 3.6:1.
                                        color: cell.origin === "site" ? VmColor.background : VmColor.textPrimary
                                        leftPadding: 4
                                        rightPadding: 4
                                        topPadding: 1
                                        bottomPadding: 1
                                        background: Rectangle {
                                            radius: 3
                                            color: cell.origin === "site" ? VmColor.accent
                                                 : cell.origin === "youtube" ? root.faded(VmColor.systemRed)
                                                 : root.faded(VmColor.systemBlue)
                                        }
                                    }
                                    Item { Layout.fillWidth: true }
                                    Label {
                                        visible: text !== ""
                                        text: cell.timeText
                                        textFormat: Text.PlainText
                                        font.family: VmFont.family
                                        font.pixelSize: 9
                                        color: VmColor.textTertiary
                                    }
                                }

                                Label {
                                    width: rowContent.width - 2 * rowContent.padding
                                    text: cell.body
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: VmFont.body
                                    color: VmColor.textPrimary
                                }

                                Row {
                                    visible: cell.likeCount >= 1 || cell.wasEdited || cell.isPending
                                    spacing: VmSpacing.sm
                                    Row {
                                        objectName: "likeCount"
                                        visible: cell.likeCount >= 1
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 2
                                        SymbolImage {
                                            anchors.verticalCenter: parent.verticalCenter
                                            symbol: "hand.thumbsup"
                                            size: 9
                                            color: VmColor.textTertiary
                                        }
                                        Label {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: cell.likeCountText
                                            font: VmFont.caption
                                            color: VmColor.textTertiary
                                        }
                                    }
                                    Label {
                                        visible: cell.wasEdited
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "(edited)"
                                        font.family: VmFont.family
                                        font.pixelSize: 9
                                        color: VmColor.textTertiary
                                    }
                                    Label {
                                        visible: cell.isPending
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "Pending Review"
                                        font.family: VmFont.family
                                        font.pixelSize: 9
                                        font.weight: Font.Medium
                                        color: VmColor.systemOrange
                                    }
                                }
                            }
                        }

                        // Loaded by address: a component declared here would be bound to this
                        // file, and Qt 6.4's Loader cannot make one.
                        Loader {
                            active: cell.isEditing
                            visible: active
                            width: parent.width
                            onActiveChanged: load()
                            Component.onCompleted: load()
                            function load() {
                                if (active && !item)
                                    setSource("ReplyEditor.qml", { thread: root.thread })
                            }
                        }
                    }
                }
            }

            RowLayout {
                objectName: "composer"
                visible: root.hasThread && root.thread.isSignedIn
                width: parent.width
                spacing: VmSpacing.sm
                TextField {
                    id: replyField
                    objectName: "composerField"
                    Layout.fillWidth: true
                    Accessible.name: "Reply"
                    placeholderText: "Reply..."
                    placeholderTextColor: VmColor.textTertiary
                    text: root.hasThread ? root.thread.composer.text : ""
                    onTextEdited: root.thread.composer.text = text
                    onAccepted: root.thread.send()
                    font: VmFont.caption
                    color: VmColor.textPrimary
                    topPadding: VmSpacing.xs
                    bottomPadding: VmSpacing.xs
                    leftPadding: 2 * VmSpacing.xs
                    rightPadding: 2 * VmSpacing.xs
                    background: Rectangle { radius: VmRadius.sm; color: VmColor.surface }
                    FocusRing {}
                }
                PlainButton {
                    objectName: "sendButton"
                    enabled: root.hasThread && root.thread.composer.canSend
                    fallbackFocus: replyField
                    onClicked: root.thread.send()
                    text: "Send Reply"
                    contentItem: SymbolImage {
                        symbol: "paperplane.fill"
                        size: 11
                        color: root.hasThread && root.thread.composer.hasSendableText ? VmColor.accent : VmColor.textTertiary
                    }
                }
            }
        }
    }

    Label {
        objectName: "errorLine"
        visible: root.hasThread && root.thread.errorMessage !== ""
        width: root.width
        leftPadding: root.indent
        text: root.hasThread ? root.thread.errorMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VmFont.caption
        color: VmColor.danger
    }

    // Editing and deleting only on the member's own reply.
    ActionMenu {
        id: rowMenu
        objectName: "rowMenu"
        property var replyId: null
        property string body
        property bool own: false

        // At the pointer, or, from the keyboard, over `row` with its first entry chosen.
        function openFor(cell, row) {
            replyId = cell.replyId
            body = cell.body
            own = cell.isOwn
            if (row) {
                popup(row, VmSpacing.xl, row.height / 2)
                currentIndex = 0
            } else {
                popup()
            }
        }

        actions: {
            const list = [{ name: "copyTextItem", text: "Copy Text", run: () => Clipboard.copyText(rowMenu.body) }]
            if (rowMenu.own) {
                list.push({ name: "editReplyItem", text: "Edit Reply", separated: true,
                            run: () => root.thread.beginEditing(rowMenu.replyId) })
                list.push({ name: "deleteReplyItem", text: "Delete Reply", color: VmColor.danger,
                            run: () => root.thread.remove(rowMenu.replyId) })
            }
            return list
        }
    }
}
