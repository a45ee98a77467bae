import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The page of one forum topic: loading text, error view, or one scrolling list whose header
// holds the header bar, the topic card, the topic's content and the comment section's heading,
// and whose rows are the comments, made as they come into view.
FocusScope {
    id: view
    // The app makes the page's model for `topicId` unless one is given.
    property VelmoraApp app
    property real topicId
    // In the topic list's pane: no Back, related episodes do nothing, related topics open in
    // the pane (`topicOpened`).
    property bool inListPane: false
    property TopicDetailViewModel model: app ? app.makeTopicDetailViewModel(view, topicId, inListPane) : null
    signal topicOpened(real topicId)

    Component.onCompleted: model.appear()
    Component.onDestruction: model.retire()

    // The related sections' grids: as many columns as fit at the minimum width, sharing the rest.
    readonly property real gridWidth: page.width - 12 - 2 * VmSpacing.xl
    function gridColumns(minimum) {
        return Math.max(1, Math.floor((gridWidth + VmSpacing.md) / (minimum + VmSpacing.md)))
    }
    function gridCellWidth(minimum) {
        const columns = gridColumns(minimum)
        return (gridWidth - (columns - 1) * VmSpacing.md) / columns
    }

    Connections {
        target: view.model
        enabled: view.inListPane
        function onTopicSelected(topicId) { view.topicOpened(topicId) }
    }

    Rectangle {
        anchors.fill: parent
        color: VmColor.background
    }

    PageStatus {
        anchors.fill: parent
        loadingName: "topicLoading"
        loading: view.model.displayState === TopicDetailViewModel.Loading
        loadingText: "Loading topic..."
        spinnerSize: 24
        messageColumnName: "topicError"
        showsMessage: view.model.displayState === TopicDetailViewModel.Failed
        message: view.model.errorMessage
        actionTakesFocus: true
        onActionClicked: view.model.retry()
    }

    ListView {
        id: page
        objectName: "topicPage"
        visible: view.model.displayState === TopicDetailViewModel.Page
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: visible ? view.model.comments : null
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        // The header grows as the topic's pictures and comments come in; a ListView then lets it
        // grow upwards, so the page keeps its top in view until the member scrolls.
        property bool keepsTop: true
        onMovementStarted: keepsTop = false

        // Keys the focused control leaves unused scroll the page.
        function scrollBy(dy) {
            keepsTop = false
            contentY = Math.max(originY, Math.min(originY + contentHeight - height, contentY + dy))
        }
        Keys.onUpPressed: scrollBy(-40)
        Keys.onDownPressed: scrollBy(40)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp)
                scrollBy(-height * 0.9)
            else if (event.key === Qt.Key_PageDown)
                scrollBy(height * 0.9)
            else
                return
            event.accepted = true
        }

        // Qt 6.4's lint takes the page's ids read inside these components for unqualified
        // names; they resolve at run time.
        // qmllint disable unqualified
        header: Column {
            id: content
            width: page.width - 12
            onHeightChanged: {
                if (!page.keepsTop)
                    return
                // The top, unless the keyboard is further down.
                page.positionViewAtBeginning()
                focusKeeper.revealFocus()
            }

            TopicHeaderBar {
                model: view.model
            }

            // The topic card; its menu opens on a secondary click, or from the keyboard with
            // the menu key or Shift+F10 while the card has the focus.
            TopicCard {
                model: view.model
            }

            TopicCoverArt {
                model: view.model
            }

            Divider {}

            MarkupTextView {
                objectName: "topicBody"
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                topPadding: VmSpacing.xl
                bottomPadding: VmSpacing.xl
                text: view.model.body
                selectable: true
            }

            // The linked episode: display only.
            TopicLinkedEpisode {
                model: view.model
            }

            TopicRelatedSection {
                objectName: "relatedEpisodes"
                flickable: page
                gridWidth: view.gridWidth
                title: "Tobin's covered this"
                items: view.model.relatedEpisodes
                minimumColumnWidth: 220
                tallestCard: ({ title: "\n", thumbnail: "", matchReason: " ",
                                hasThumbnail: items.some(e => e.hasThumbnail),
                                hasMatchReason: items.some(e => e.hasMatchReason) })
                card: Component {
                    TopicRelatedEpisodeCard {
                        screen: view.model
                        width: view.gridCellWidth(220)
                    }
                }
            }

            TopicRelatedSection {
                objectName: "relatedTopics"
                flickable: page
                gridWidth: view.gridWidth
                title: "Other voices on this"
                items: view.model.relatedTopics
                minimumColumnWidth: 280
                tallestCard: ({ title: "\n", meta: " ", avatar: "", commentCount: "0" })
                card: Component {
                    TopicRelatedTopicCard {
                        screen: view.model
                        width: view.gridCellWidth(280)
                    }
                }
            }

            Divider {}

            // The comment composer, while a member may comment on the topic.
            TopicCommentComposer {
                model: view.model
            }

            Label {
                objectName: "commentsHeading"
                x: VmSpacing.xl
                topPadding: VmSpacing.lg
                bottomPadding: VmSpacing.md
                text: view.model.commentsHeading
                font: VmFont.headline
                color: VmColor.textSecondary
                Accessible.role: Accessible.Heading
            }
            Label {
                objectName: "noComments"
                visible: !view.model.hasComments && !view.model.isLoadingComments
                x: VmSpacing.xl
                bottomPadding: VmSpacing.lg
                text: "No comments yet"
                font: VmFont.body
                color: VmColor.textTertiary
            }
        }

        delegate: TopicCommentRow {
            objectName: "commentRow"
            screen: view.model
            width: page.width - 12
            // Tab reaches the rows in the thread's order, also a row a reload inserted.
            Component.onCompleted: ListFocusOrder.place(this, page, index)
        }

        footer: Item {
            width: page.width - 12
            height: view.model.hasMoreComments ? loadMore.implicitHeight + 2 * VmSpacing.xl : VmSpacing.xl
            PushButton {
                id: loadMore
                objectName: "loadMoreComments"
                visible: view.model.hasMoreComments
                anchors.centerIn: parent
                text: "Load More Comments"
                enabled: !view.model.isLoadingComments
                palette.button: VmColor.accent
                palette.buttonText: VmColor.background
                onClicked: view.model.loadMore()
            }
        }
        // qmllint enable unqualified
    }

    FocusInView {
        id: focusKeeper
        flickable: page
        onScrolled: page.keepsTop = false
    }

    // The topic composer in edit mode; once it has saved, the topic is loaded again.
    // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
    // qmllint disable unqualified
    Loader {
        active: view.model.showEditTopic
        sourceComponent: CreateTopicView {
            id: editSheet
            model: view.model.makeEditTopicModel()
            Component.onCompleted: editSheet.open()
            onClosed: view.model.showEditTopic = false
            Component.onDestruction: if (editSheet.model) editSheet.model.retire()
        }
    }
    // qmllint enable unqualified
}
