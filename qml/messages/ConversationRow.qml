pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// One conversation of the list: the partner's picture with an online dot, name and time, the
// delivery mark of an own last message, the last message and the unread badge. It draws only;
// the list adds the click, hover and menu.
Rectangle {
    id: row
    property string name
    property url avatar
    property bool isOnline
    property string lastMessage
    property string lastMessageAt
    property string deliveryMark
    property bool isReadMark
    property real unreadCount
    property string unreadText
    property bool isSelected

    implicitHeight: content.implicitHeight + 2 * VmSpacing.sm
    color: isSelected ? VmColor.border : "transparent"

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: VmSpacing.md
        anchors.rightMargin: VmSpacing.md
        anchors.topMargin: VmSpacing.sm
        anchors.bottomMargin: VmSpacing.sm
        spacing: VmSpacing.md

        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Avatar {
                objectName: "conversationAvatar"
                anchors.fill: parent
                source: row.avatar
                symbolSize: 16
                plainUntilLoaded: true
            }
            Rectangle {
                objectName: "onlineDot"
                visible: row.isOnline
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 10
                height: 10
                radius: 5
                color: VmColor.systemGreen
                border.width: 2
                border.color: VmColor.background
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: VmFont.bodyMedium.family
                    font.pixelSize: VmFont.bodyMedium.pixelSize
                    font.weight: row.unreadCount > 0 ? Font.DemiBold : Font.Normal
                    color: VmColor.textPrimary
                }
                Label {
                    text: row.lastMessageAt
                    textFormat: Text.PlainText
                    font.family: VmFont.systemFamily
                    font.pixelSize: 10
                    color: VmColor.textTertiary
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: VmSpacing.xs
                SymbolImage {
                    objectName: "deliveryMark"
                    visible: row.deliveryMark !== ""
                    symbol: row.deliveryMark
                    color: row.isReadMark ? Qt.rgba(0.23, 0.51, 0.97, 1) : VmColor.textTertiary
                    size: 10
                }
                Label {
                    Layout.fillWidth: true
                    text: row.lastMessage
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: VmFont.systemFamily
                    font.pixelSize: 11
                    color: row.unreadCount > 0 ? VmColor.textPrimary : VmColor.textTertiary
                }
                Label {
                    objectName: "unreadBadge"
                    visible: row.unreadCount > 0
                    text: row.unreadText
                    font.family: VmFont.systemFamily
                    font.pixelSize: 9
                    font.bold: true
                    color: VmColor.background
                    leftPadding: 5
                    rightPadding: 5
                    topPadding: 1
                    bottomPadding: 1
                    background: Rectangle {
                        color: VmColor.accent
                        radius: height / 2
                    }
                }
            }
        }
    }
}
