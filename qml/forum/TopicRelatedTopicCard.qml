pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A card of the topic page's related topics: the author's picture, title, author and comment
// count.
Pressable {
    id: topicCard
    property TopicDetailViewModel screen
    objectName: "relatedTopicCard"
    activeFocusOnTab: false
    required property var modelData
    required property int index
    height: Math.max(48, topicColumn.implicitHeight) + 2 * VmSpacing.md
    ringRadius: VmRadius.md
    Accessible.name: modelData.title
    onActivated: topicCard.screen.selectRelatedTopic(index)
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Rectangle {
        anchors.fill: parent
        radius: VmRadius.md
        color: VmColor.surface
    }
    Avatar {
        x: VmSpacing.md
        y: VmSpacing.md
        width: 48
        height: 48
        source: topicCard.modelData.avatar
        placeholderSymbol: ""
    }
    Column {
        id: topicColumn
        x: 48 + 2 * VmSpacing.md
        y: VmSpacing.md
        width: parent.width - x - VmSpacing.md
        spacing: VmSpacing.xs
        Label {
            width: parent.width
            text: topicCard.modelData.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: VmFont.bodyMedium
            color: VmColor.textPrimary
        }
        Row {
            spacing: VmSpacing.sm
            Label {
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                // A long name gives way to the count.
                width: Math.min(implicitWidth, topicColumn.width - VmSpacing.sm
                                - topicComments.width)
                text: topicCard.modelData.meta
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VmFont.caption
                color: VmColor.textTertiary
            }
            Counter {
                id: topicComments
                anchors.verticalCenter: parent.verticalCenter
                symbol: "bubble.right"
                value: topicCard.modelData.commentCount
            }
        }
    }
}
