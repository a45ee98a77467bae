pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A card of the topic page's related episodes: thumbnail, title and why it matches.
Pressable {
    id: episodeCard
    property TopicDetailViewModel screen
    objectName: "relatedEpisodeCard"
    activeFocusOnTab: false
    required property var modelData
    required property int index
    height: episodeColumn.implicitHeight + 2 * VmSpacing.sm
    ringRadius: VmRadius.md
    Accessible.name: modelData.title
    onActivated: episodeCard.screen.selectRelatedEpisode(index)
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Rectangle {
        anchors.fill: parent
        radius: VmRadius.md
        color: VmColor.surface
    }
    Column {
        id: episodeColumn
        x: VmSpacing.sm
        y: VmSpacing.sm
        width: parent.width - 2 * VmSpacing.sm
        spacing: VmSpacing.xs
        Rectangle {
            visible: episodeCard.modelData.hasThumbnail
            width: parent.width
            height: Math.round(width * 9 / 16)
            radius: VmRadius.sm
            color: VmColor.border
            clip: true
            Image {
                anchors.fill: parent
                source: episodeCard.modelData.thumbnail
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
            }
        }
        Label {
            width: parent.width
            text: episodeCard.modelData.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: VmFont.bodyMedium
            color: VmColor.textPrimary
        }
        Label {
            visible: episodeCard.modelData.hasMatchReason
            width: parent.width
            text: episodeCard.modelData.matchReason
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VmFont.caption
            color: VmColor.textTertiary
        }
    }
}
