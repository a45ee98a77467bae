pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The topic card: marks, title, author and date, votes and counts, reactions. Its menu opens on
// a secondary click, or from the keyboard with the menu key or Shift+F10 while the card has
// the focus.
Item {
    id: card
    objectName: "topicCard"
    property TopicDetailViewModel model
    width: parent.width
    height: cardColumn.implicitHeight + 2 * VmSpacing.xl
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: card.model.title
    Accessible.description: "By " + card.model.authorName + ", " + card.model.dateText
    function openMenu(x, y) {
        topicMenu.popup(card, x, y)
        topicMenu.currentIndex = 0
    }
    Keys.onMenuPressed: openMenu(VmSpacing.xl, VmSpacing.xl)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            openMenu(VmSpacing.xl, VmSpacing.xl)
            event.accepted = true
        }
    }
    FocusRing { spread: -4 }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => card.openMenu(eventPoint.position.x, eventPoint.position.y)
    }

    Column {
        id: cardColumn
        x: VmSpacing.xl
        y: VmSpacing.xl
        width: parent.width - 2 * VmSpacing.xl
        spacing: VmSpacing.sm

        Row {
            spacing: VmSpacing.sm
            visible: card.model.isPinned || card.model.categoryLabel !== "" || card.model.isLocked
            SymbolImage {
                objectName: "pinMark"
                visible: card.model.isPinned
                anchors.verticalCenter: parent.verticalCenter
                symbol: "pin.fill"
                size: 10
                color: VmColor.accent
            }
            Label {
                id: categoryChip
                objectName: "categoryChip"
                visible: card.model.categoryLabel !== ""
                anchors.verticalCenter: parent.verticalCenter
                readonly property color tint: VmColor.categoryColor(card.model.category)
                text: card.model.categoryLabel
                textFormat: Text.PlainText
                font: VmFont.caption
                color: tint
                leftPadding: VmSpacing.sm
                rightPadding: VmSpacing.sm
                topPadding: 2
                bottomPadding: 2
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(categoryChip.tint.r, categoryChip.tint.g, categoryChip.tint.b, 0.25)
                }
            }
            Row {
                objectName: "lockedLabel"
                visible: card.model.isLocked
                anchors.verticalCenter: parent.verticalCenter
                spacing: VmSpacing.xs
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "lock.fill"
                    size: 10
                    color: VmColor.textTertiary
                }
                Label {
                    text: "Locked"
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
            }
        }

        Label {
            objectName: "topicTitle"
            width: parent.width
            text: card.model.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VmFont.display
            color: VmColor.textPrimary
            Accessible.role: Accessible.Heading
            Component.onCompleted: font.letterSpacing = -0.5
        }

        Item {
            width: parent.width
            height: Math.max(authorRow.implicitHeight, dateLabel.implicitHeight)
            TopicAuthorRow {
                id: authorRow
                anchors.verticalCenter: parent.verticalCenter
                maximumWidth: parent.width - VmSpacing.sm - dateLabel.implicitWidth
                photo: card.model.authorAvatar
                name: card.model.authorName
            }
            Label {
                id: dateLabel
                objectName: "topicDate"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.model.dateText
                font: VmFont.caption
                color: VmColor.textTertiary
            }
        }

        Row {
            spacing: VmSpacing.lg
            Row {
                objectName: "voteControl"
                spacing: VmSpacing.xs
                IconButton {
                    objectName: "voteUpButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: card.model.vote.canVote
                    symbol: card.model.vote.myVote === 1 ? "arrow.up.circle.fill" : "arrow.up.circle"
                    color: card.model.vote.myVote === 1 ? VmColor.accent : VmColor.textTertiary
                    text: card.model.vote.myVote === 1 ? "Remove Up Vote" : "Vote Up"
                    onClicked: card.model.vote.voteUp()
                }
                Label {
                    objectName: "scoreLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.model.vote.displayScoreText
                    font: VmFont.caption
                    color: VmColor.textSecondary
                    Accessible.name: "Score " + text
                }
                IconButton {
                    objectName: "voteDownButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: card.model.vote.canVote
                    symbol: card.model.vote.myVote === -1 ? "arrow.down.circle.fill" : "arrow.down.circle"
                    color: card.model.vote.myVote === -1 ? VmColor.systemRed : VmColor.textTertiary
                    text: card.model.vote.myVote === -1 ? "Remove Down Vote" : "Vote Down"
                    onClicked: card.model.vote.voteDown()
                }
            }
            Counter {
                objectName: "commentCount"
                symbol: "bubble.right"
                value: card.model.commentCountText
                Accessible.name: value + " comments"
            }
            Counter {
                objectName: "viewCount"
                symbol: "eye"
                value: card.model.viewCountText
                Accessible.name: value + " views"
            }
        }

        Row {
            objectName: "topicReactions"
            spacing: VmSpacing.sm
            Repeater {
                model: card.model.reactionChips
                delegate: TopicReactionChip {
                    enabled: card.model.isSignedIn && !card.model.isReacting
                    onClicked: card.model.reactToTopicAction(key)
                }
            }
        }
    }

    // Deleting is the author's, reporting another member's: never both.
    ActionMenu {
        id: topicMenu
        objectName: "topicMenu"
        actions: {
            const list = [{ name: "copyLinkItem", text: "Copy Link", run: () => card.model.copyTopicLink() }]
            if (card.model.isOwnTopic)
                list.push({ name: "deleteTopicItem", text: "Delete Topic", separated: true,
                            color: VmColor.systemRed, run: () => card.model.deleteTopicAction() })
            else if (card.model.isSignedIn)
                list.push({ name: "reportTopicItem", text: "Report Topic", separated: true,
                            run: () => card.model.reportTopic() })
            return list
        }
    }
}
