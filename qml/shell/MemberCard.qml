pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora

// The signed-in member's card in the sidebar: followers, following and badges.
Rectangle {
    id: memberCard
    objectName: "memberCard"
    required property SidebarModel model
    readonly property var card: model.memberCard

    height: cardColumn.height + 2 * VmSpacing.sm
    radius: VmRadius.sm
    color: VmColor.surface

    component Figure: Column {
        property string value
        property string label
        spacing: 1
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.value
            font: VmFont.bodyMedium
            color: VmColor.textPrimary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.label
            font.pixelSize: 9
            color: VmColor.textTertiary
        }
    }

    Column {
        id: cardColumn
        anchors.centerIn: parent
        spacing: VmSpacing.sm
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: VmSpacing.lg
            Figure { value: memberCard.card ? memberCard.card.followerCountText : ""; label: "Followers" }
            Figure { value: memberCard.card ? memberCard.card.followingCountText : ""; label: "Following" }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: memberCard.card !== undefined && memberCard.card.badges.length > 0
            spacing: VmSpacing.xs
            Repeater {
                model: memberCard.card ? memberCard.card.badges : []
                delegate: Rectangle {
                    id: badge
                    required property memberCardBadge modelData
                    width: 20
                    height: 20
                    radius: 10
                    color: modelData.color.valid ? modelData.color : VmColor.border
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label
                    Label {
                        anchors.centerIn: parent
                        text: badge.modelData.text
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: VmColor.inkOn(badge.color)
                    }
                    HoverHandler { id: badgeHover }
                    ToolTip.visible: badgeHover.hovered
                    ToolTip.text: modelData.label
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: memberCard.card !== undefined && memberCard.card.moreBadges > 0
                text: "+" + (memberCard.card ? memberCard.card.moreBadges : 0)
                font.pixelSize: 9
                color: VmColor.textTertiary
            }
        }
    }
}
