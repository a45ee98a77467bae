pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// One direct message: the text in a bubble on its sender's side, at least 60 pt kept free on
// the other, the time, "(edited)", an own message's delivery mark and the reactions. It draws
// only; the thread adds the menu.
Item {
    id: bubble
    property string body
    property bool isMine
    property string createdAt
    property bool wasEdited
    property string deliveryMark
    property bool isReadMark
    property var reactions: []

    // Laid out by bindings rather than layouts, so a bubble has its full height the moment it is
    // made: the thread's list places rows by the heights they are built with, and a row that grew
    // afterwards would be placed, dropped and built again without end.
    implicitHeight: reactionRow.visible ? reactionRow.y + reactionRow.height : timeLine.y + timeLine.height

    Label {
        id: bubbleText
        objectName: "bubbleText"
        // On the sender's side, at least 60 kept free on the other; a long text wraps.
        width: Math.min(implicitWidth, bubble.width - 60)
        anchors.right: bubble.isMine ? parent.right : undefined
        anchors.left: bubble.isMine ? undefined : parent.left
        text: bubble.body
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VmFont.body
        color: bubble.isMine ? VmColor.background : VmColor.textPrimary
        leftPadding: VmSpacing.md
        rightPadding: VmSpacing.md
        topPadding: VmSpacing.sm
        bottomPadding: VmSpacing.sm
        background: Rectangle {
            color: bubble.isMine ? VmColor.accent : VmColor.surface
            radius: 16
        }
    }
    Row {
        id: timeLine
        y: bubbleText.height + 2
        height: timeText.implicitHeight
        anchors.right: bubble.isMine ? parent.right : undefined
        anchors.left: bubble.isMine ? undefined : parent.left
        spacing: VmSpacing.xs
        Label {
            id: timeText
            text: bubble.createdAt
            textFormat: Text.PlainText
            font.family: VmFont.systemFamily
            font.pixelSize: 9
            color: VmColor.textTertiary
        }
        Label {
            visible: bubble.wasEdited
            text: "(edited)"
            font.family: VmFont.systemFamily
            font.pixelSize: 9
            color: VmColor.textTertiary
        }
        SymbolImage {
            objectName: "deliveryMark"
            visible: bubble.deliveryMark !== ""
            anchors.verticalCenter: parent.verticalCenter
            symbol: bubble.deliveryMark
            color: bubble.isReadMark ? VmColor.accent : VmColor.textTertiary
            size: 9
        }
    }
    Row {
        id: reactionRow
        objectName: "reactionRow"
        y: timeLine.y + timeLine.height + 2
        height: childrenRect.height
        anchors.right: bubble.isMine ? parent.right : undefined
        anchors.left: bubble.isMine ? undefined : parent.left
        visible: bubble.reactions.length > 0
        spacing: 2
        Repeater {
            model: bubble.reactions
            delegate: Label {
                required property string modelData
                text: modelData
                textFormat: Text.PlainText
                font.family: VmFont.emojiFamily
                font.pixelSize: 12
            }
        }
    }
}
