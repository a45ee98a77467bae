import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import QtQuick.Layouts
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

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        spacing: 2
        width: Math.min(implicitWidth, bubble.width - 60)
        anchors.right: bubble.isMine ? parent.right : undefined
        anchors.left: bubble.isMine ? undefined : parent.left

        Label {
            objectName: "bubbleText"
            Layout.alignment: bubble.isMine ? Qt.AlignRight : Qt.AlignLeft
            Layout.maximumWidth: bubble.width - 60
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
        RowLayout {
            Layout.alignment: bubble.isMine ? Qt.AlignRight : Qt.AlignLeft
            spacing: VmSpacing.xs
            Label {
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
            IconImage {
                objectName: "deliveryMark"
                visible: bubble.deliveryMark !== ""
                name: SymbolIcon.themeName(bubble.deliveryMark)
                color: bubble.isReadMark ? VmColor.accent : VmColor.textTertiary
                sourceSize.width: 9
                sourceSize.height: 9
            }
        }
        Row {
            objectName: "reactionRow"
            Layout.alignment: bubble.isMine ? Qt.AlignRight : Qt.AlignLeft
            visible: bubble.reactions.length > 0
            spacing: 2
            Repeater {
                model: bubble.reactions
                delegate: Label {
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: VmFont.systemFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
