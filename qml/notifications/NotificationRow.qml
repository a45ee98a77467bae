pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One notification: the actor's picture (or the type's symbol on a grey disc), the symbol and
// sentence, the item's title, a preview, the time since, and a gold dot while unread. Read
// rows are dimmed. It draws only: the list handles the click.
Item {
    id: row
    property string iconName
    property string sentence
    property string contextTitle
    property string preview
    property string timeText
    property bool isRead
    property url avatar

    implicitHeight: content.implicitHeight + 2 * VmSpacing.md
    opacity: isRead ? 0.7 : 1

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: VmSpacing.md
        spacing: VmSpacing.md

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 32
            implicitHeight: 32
            Avatar {
                objectName: "notificationAvatar"
                anchors.fill: parent
                source: row.avatar
                placeholderSymbol: row.iconName
                symbolSize: 14
                plainUntilLoaded: true
            }
        }

        // A column of texts whose heights follow their wrapping: positioned, not laid out, as a
        // layout keeps the height a wrapping text had before its width was set.
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: VmSpacing.xs
            // The headline: the symbol on the middle of the sentence.
            Item {
                width: parent.width
                height: Math.max(headlineSymbol.height, sentence.implicitHeight)
                SymbolImage {
                    id: headlineSymbol
                    objectName: "headlineSymbol"
                    anchors.verticalCenter: sentence.verticalCenter
                    symbol: row.iconName
                    size: 12
                    color: row.isRead ? VmColor.textTertiary : VmColor.accent
                }
                Label {
                    id: sentence
                    objectName: "sentence"
                    anchors.left: headlineSymbol.right
                    anchors.leftMargin: VmSpacing.sm
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.sentence
                    textFormat: Text.PlainText
                    font.family: VmFont.bodyMedium.family
                    font.pixelSize: VmFont.bodyMedium.pixelSize
                    font.weight: row.isRead ? Font.Normal : Font.Medium
                    color: VmColor.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Label {
                visible: row.contextTitle !== ""
                width: parent.width
                text: row.contextTitle
                textFormat: Text.PlainText
                font: VmFont.caption
                color: VmColor.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                visible: row.preview !== ""
                width: parent.width
                text: row.preview
                textFormat: Text.PlainText
                font: VmFont.caption
                color: VmColor.textTertiary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                visible: row.timeText !== ""
                text: row.timeText
                font: VmFont.caption
                color: VmColor.textTertiary
            }
        }

        Rectangle {
            objectName: "unreadDot"
            Layout.alignment: Qt.AlignTop
            visible: !row.isRead
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: VmColor.accent
        }
    }
}
