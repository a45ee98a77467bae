pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The card of the episode's forum discussion: its title, comments and score; it opens the
// topic.
Item {
    id: discussionArea
    required property PlayerViewModel model
    height: discussion.height + 2 * VmSpacing.sm
    // The padding round the card is part of its hit area.
    TapHandler { onTapped: discussionArea.model.openDiscussion() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Pressable {
        id: discussion
        objectName: "discussionCard"
        x: VmSpacing.xl
        y: VmSpacing.sm
        width: parent.width - 2 * VmSpacing.xl
        height: cardRow.implicitHeight + 2 * VmSpacing.lg
        ringRadius: VmRadius.md
        Accessible.name: "Episode Discussion: " + discussionArea.model.discussionTopic.title
        onActivated: discussionArea.model.openDiscussion()
        Rectangle {
            anchors.fill: parent
            radius: VmRadius.md
            color: VmColor.surface
        }
        Row {
            id: cardRow
            x: VmSpacing.lg
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * VmSpacing.lg
            spacing: VmSpacing.md
            Column {
                width: parent.width - chevron.width - VmSpacing.md
                spacing: VmSpacing.xs
                Label {
                    text: "Episode Discussion"
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
                Label {
                    objectName: "discussionTitle"
                    width: parent.width
                    text: discussionArea.model.discussionTopic.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: VmFont.bodyMedium
                    color: VmColor.textPrimary
                }
                Row {
                    spacing: VmSpacing.md
                    Counter {
                        symbol: "bubble.right"
                        value: discussionArea.model.discussionTopic.commentCountText
                    }
                    Counter {
                        objectName: "discussionScore"
                        symbol: "arrow.up"
                        value: discussionArea.model.discussionTopic.voteScoreText
                    }
                }
            }
            SymbolImage {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.right"
                size: 12
                color: VmColor.textTertiary
            }
        }
    }
}
