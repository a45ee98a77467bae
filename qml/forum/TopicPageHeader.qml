pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The topic page's header: the header bar, the topic card, the topic's content and the comment
// section's heading. Made by the page's list, which loads it by address; it reads the screen,
// and the list's own state, through the list it sits in.
Column {
    id: content
    readonly property TopicPageList page: ListView.view as TopicPageList
    readonly property TopicDetailViewModel screen: page.screen

    // The related sections' grids: as many columns as fit at the minimum width, sharing the rest.
    readonly property real gridWidth: page.width - 12 - 2 * VmSpacing.xl
    function gridColumns(minimum) {
        return Math.max(1, Math.floor((gridWidth + VmSpacing.md) / (minimum + VmSpacing.md)))
    }
    function gridCellWidth(minimum) {
        const columns = gridColumns(minimum)
        return (gridWidth - (columns - 1) * VmSpacing.md) / columns
    }

    width: content.page.width - 12
    onHeightChanged: {
        if (!content.page.keepsTop)
            return
        // The top, unless the keyboard is further down.
        content.page.positionViewAtBeginning()
        content.page.focusKeeper.revealFocus()
    }

    TopicHeaderBar {
        model: content.screen
    }

    // The topic card; its menu opens on a secondary click, or from the keyboard with
    // the menu key or Shift+F10 while the card has the focus.
    TopicCard {
        model: content.screen
    }

    TopicCoverArt {
        model: content.screen
    }

    Divider {}

    MarkupTextView {
        objectName: "topicBody"
        x: VmSpacing.xl
        width: parent.width - 2 * VmSpacing.xl
        topPadding: VmSpacing.xl
        bottomPadding: VmSpacing.xl
        text: content.screen.body
        selectable: true
    }

    // The linked episode: display only.
    TopicLinkedEpisode {
        model: content.screen
    }

    TopicRelatedSection {
        objectName: "relatedEpisodes"
        flickable: content.page
        gridWidth: content.gridWidth
        title: "Tobin's covered this"
        items: content.screen.relatedEpisodes
        minimumColumnWidth: 220
        tallestCard: ({ title: "\n", thumbnail: "", matchReason: " ",
                        hasThumbnail: items.some(e => e.hasThumbnail),
                        hasMatchReason: items.some(e => e.hasMatchReason) })
        card: Component {
            TopicRelatedEpisodeCard {
                screen: content.screen
                width: content.gridCellWidth(220)
            }
        }
    }

    TopicRelatedSection {
        objectName: "relatedTopics"
        flickable: content.page
        gridWidth: content.gridWidth
        title: "Other voices on this"
        items: content.screen.relatedTopics
        minimumColumnWidth: 280
        tallestCard: ({ title: "\n", meta: " ", avatar: "", commentCount: "0" })
        card: Component {
            TopicRelatedTopicCard {
                screen: content.screen
                width: content.gridCellWidth(280)
            }
        }
    }

    Divider {}

    // The comment composer, while a member may comment on the topic.
    TopicCommentComposer {
        model: content.screen
    }

    Label {
        objectName: "commentsHeading"
        x: VmSpacing.xl
        topPadding: VmSpacing.lg
        bottomPadding: VmSpacing.md
        text: content.screen.commentsHeading
        font: VmFont.headline
        color: VmColor.textSecondary
        Accessible.role: Accessible.Heading
    }
    Label {
        objectName: "noComments"
        visible: !content.screen.comments.hasRows && !content.screen.comments.isLoading
        x: VmSpacing.xl
        bottomPadding: VmSpacing.lg
        text: "No comments yet"
        font: VmFont.body
        color: VmColor.textTertiary
    }
}
