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

            // The header bar.
            Item {
                width: parent.width
                height: headerRow.implicitHeight + 2 * VmSpacing.md
                Row {
                    id: headerRow
                    x: VmSpacing.md
                    anchors.verticalCenter: parent.verticalCenter
                    PlainButton {
                        objectName: "backButton"
                        visible: view.model.hasBack
                        text: "Back"
                        focus: true
                        onClicked: view.model.goBack()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        contentItem: Row {
                            spacing: VmSpacing.xs
                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "chevron.left"
                                size: 12
                                color: VmColor.accent
                            }
                            Label {
                                text: "Back"
                                font: VmFont.bodyMedium
                                color: VmColor.accent
                            }
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: VmSpacing.md
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: VmSpacing.md
                    IconButton {
                        id: shareButton
                        objectName: "shareButton"
                        visible: view.model.canShare
                        symbol: "square.and.arrow.up"
                        text: "Share"
                        onClicked: {
                            shareMenu.popup(shareButton, 0, shareButton.height)
                            shareMenu.currentIndex = 0
                        }
                        ShareMenu {
                            id: shareMenu
                            objectName: "shareMenu"
                            link: view.model.shareLink
                        }
                    }
                    IconButton {
                        objectName: "subscribeButton"
                        visible: view.model.isSignedIn
                        symbol: view.model.isSubscribed ? "bell.fill" : "bell"
                        color: view.model.isSubscribed ? VmColor.accent : VmColor.textTertiary
                        text: view.model.isSubscribed ? "Unsubscribe" : "Subscribe"
                        ToolTip.visible: hovered
                        ToolTip.text: text
                        ToolTip.delay: 500
                        onClicked: view.model.toggleSubscribeAction()
                    }
                    IconButton {
                        objectName: "saveButton"
                        visible: view.model.isSignedIn
                        symbol: view.model.isSaved ? "bookmark.fill" : "bookmark"
                        color: view.model.isSaved ? VmColor.accent : VmColor.textTertiary
                        text: view.model.isSaved ? "Unsave" : "Save"
                        ToolTip.visible: hovered
                        ToolTip.text: text
                        ToolTip.delay: 500
                        onClicked: view.model.toggleSaveAction()
                    }
                    IconButton {
                        objectName: "editButton"
                        visible: view.model.isOwnTopic
                        symbol: "pencil"
                        text: "Edit Topic"
                        ToolTip.visible: hovered
                        ToolTip.text: text
                        ToolTip.delay: 500
                        onClicked: view.model.editTopic()
                    }
                }
            }

            // The topic card; its menu opens on a secondary click, or from the keyboard with
            // the menu key or Shift+F10 while the card has the focus.
            Item {
                id: card
                objectName: "topicCard"
                width: parent.width
                height: cardColumn.implicitHeight + 2 * VmSpacing.xl
                activeFocusOnTab: true
                Accessible.role: Accessible.Grouping
                Accessible.name: view.model.title
                Accessible.description: "By " + view.model.authorName + ", " + view.model.dateText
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
                        visible: view.model.isPinned || view.model.categoryLabel !== "" || view.model.isLocked
                        SymbolImage {
                            objectName: "pinMark"
                            visible: view.model.isPinned
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "pin.fill"
                            size: 10
                            color: VmColor.accent
                        }
                        Label {
                            id: categoryChip
                            objectName: "categoryChip"
                            visible: view.model.categoryLabel !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property color tint: VmColor.categoryColor(view.model.category)
                            text: view.model.categoryLabel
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
                            visible: view.model.isLocked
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
                        text: view.model.title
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
                        AuthorRow {
                            id: authorRow
                            anchors.verticalCenter: parent.verticalCenter
                            maximumWidth: parent.width - VmSpacing.sm - dateLabel.implicitWidth
                            photo: view.model.authorAvatar
                            name: view.model.authorName
                        }
                        Label {
                            id: dateLabel
                            objectName: "topicDate"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: view.model.dateText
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
                                enabled: view.model.canVote
                                symbol: view.model.myVote === 1 ? "arrow.up.circle.fill" : "arrow.up.circle"
                                color: view.model.myVote === 1 ? VmColor.accent : VmColor.textTertiary
                                text: view.model.myVote === 1 ? "Remove Up Vote" : "Vote Up"
                                onClicked: view.model.voteUp()
                            }
                            Label {
                                objectName: "scoreLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.model.displayScoreText
                                font: VmFont.caption
                                color: VmColor.textSecondary
                                Accessible.name: "Score " + text
                            }
                            IconButton {
                                objectName: "voteDownButton"
                                anchors.verticalCenter: parent.verticalCenter
                                enabled: view.model.canVote
                                symbol: view.model.myVote === -1 ? "arrow.down.circle.fill" : "arrow.down.circle"
                                color: view.model.myVote === -1 ? VmColor.systemRed : VmColor.textTertiary
                                text: view.model.myVote === -1 ? "Remove Down Vote" : "Vote Down"
                                onClicked: view.model.voteDown()
                            }
                        }
                        Counter {
                            objectName: "commentCount"
                            symbol: "bubble.right"
                            value: view.model.commentCountText
                            Accessible.name: value + " comments"
                        }
                        Counter {
                            objectName: "viewCount"
                            symbol: "eye"
                            value: view.model.viewCountText
                            Accessible.name: value + " views"
                        }
                    }

                    Row {
                        objectName: "topicReactions"
                        spacing: VmSpacing.sm
                        Repeater {
                            model: view.model.reactionChips
                            delegate: ReactionChip {
                                enabled: view.model.isSignedIn && !view.model.isReacting
                                onClicked: view.model.reactToTopicAction(key)
                            }
                        }
                    }
                }

                // Deleting is the author's, reporting another member's: never both.
                ActionMenu {
                    id: topicMenu
                    objectName: "topicMenu"
                    actions: {
                        const list = [{ name: "copyLinkItem", text: "Copy Link", run: () => view.model.copyTopicLink() }]
                        if (view.model.isOwnTopic)
                            list.push({ name: "deleteTopicItem", text: "Delete Topic", separated: true,
                                        color: VmColor.systemRed, run: () => view.model.deleteTopicAction() })
                        else if (view.model.isSignedIn)
                            list.push({ name: "reportTopicItem", text: "Report Topic", separated: true,
                                        run: () => view.model.reportTopic() })
                        return list
                    }
                }
            }

            // Cover art: the picture when it has an address, the caption when it has text.
            Column {
                objectName: "coverArt"
                visible: view.model.hasCoverArt
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                bottomPadding: VmSpacing.lg
                spacing: VmSpacing.sm
                Rectangle {
                    visible: view.model.coverArtImage.toString() !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 320
                    height: 320
                    radius: VmRadius.md
                    color: coverImage.status === Image.Ready ? "transparent" : VmColor.border
                    clip: true
                    Image {
                        id: coverImage
                        objectName: "coverArtImage"
                        anchors.fill: parent
                        source: view.model.coverArtImage
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        visible: status === Image.Ready
                        Accessible.role: Accessible.Graphic
                        Accessible.name: view.model.coverArtCaption !== "" ? view.model.coverArtCaption : "Cover art"
                    }
                }
                Label {
                    objectName: "coverArtCaption"
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: view.model.coverArtCaption
                    font: VmFont.caption
                    color: VmColor.textTertiary
                    Component.onCompleted: font.letterSpacing = 1.2
                }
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
            Item {
                objectName: "linkedEpisode"
                visible: view.model.hasLinkedEpisode
                width: parent.width
                height: visible ? linkedBox.height + VmSpacing.md : 0
                Rectangle {
                    id: linkedBox
                    x: VmSpacing.xl
                    width: parent.width - 2 * VmSpacing.xl
                    height: linkedRow.implicitHeight + 2 * VmSpacing.md
                    radius: VmRadius.md
                    color: VmColor.surface
                    Row {
                        id: linkedRow
                        x: VmSpacing.md
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: VmSpacing.md
                        Rectangle {
                            visible: view.model.hasLinkedEpisodeThumbnail
                            anchors.verticalCenter: parent.verticalCenter
                            width: 120
                            height: linkedThumb.status === Image.Ready
                                    ? linkedThumb.paintedHeight : 90
                            radius: VmRadius.sm
                            color: VmColor.border
                            clip: true
                            Image {
                                id: linkedThumb
                                width: 120
                                source: view.model.linkedEpisodeThumbnail
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                visible: status === Image.Ready
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: VmSpacing.xs
                            width: linkedBox.width - 2 * VmSpacing.md
                                   - (view.model.hasLinkedEpisodeThumbnail ? 120 + VmSpacing.md : 0)
                            Label {
                                text: "Linked Episode"
                                font: VmFont.caption
                                color: VmColor.textTertiary
                            }
                            Label {
                                objectName: "linkedEpisodeTitle"
                                width: parent.width
                                text: view.model.linkedEpisodeTitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: VmFont.bodyMedium
                                color: VmColor.textPrimary
                            }
                        }
                    }
                }
            }

            Section {
                objectName: "relatedEpisodes"
                title: "Tobin's covered this"
                items: view.model.relatedEpisodes
                minimumColumnWidth: 220
                tallestCard: ({ title: "\n", thumbnail: "", matchReason: " ",
                                hasThumbnail: items.some(e => e.hasThumbnail),
                                hasMatchReason: items.some(e => e.hasMatchReason) })
                card: Component {
                    Pressable {
                        id: episodeCard
                        objectName: "relatedEpisodeCard"
                        activeFocusOnTab: false
                        width: view.gridCellWidth(220)
                        required property var modelData
                        required property int index
                        height: episodeColumn.implicitHeight + 2 * VmSpacing.sm
                        ringRadius: VmRadius.md
                        Accessible.name: modelData.title
                        onActivated: view.model.selectRelatedEpisode(index)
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
                }
            }

            Section {
                objectName: "relatedTopics"
                title: "Other voices on this"
                items: view.model.relatedTopics
                minimumColumnWidth: 280
                tallestCard: ({ title: "\n", meta: " ", avatar: "", commentCount: "0" })
                card: Component {
                    Pressable {
                        id: topicCard
                        objectName: "relatedTopicCard"
                        activeFocusOnTab: false
                        width: view.gridCellWidth(280)
                        required property var modelData
                        required property int index
                        height: Math.max(48, topicColumn.implicitHeight) + 2 * VmSpacing.md
                        ringRadius: VmRadius.md
                        Accessible.name: modelData.title
                        onActivated: view.model.selectRelatedTopic(index)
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
                }
            }

            Divider {}

            // The comment composer, while a member may comment on the topic.
            Column {
                objectName: "composer"
                visible: view.model.showsComposer
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                topPadding: VmSpacing.md
                spacing: VmSpacing.sm
                Label {
                    objectName: "postError"
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: view.model.postError
                    font: VmFont.caption
                    color: VmColor.systemRed
                }
                Item {
                    id: composerRow
                    width: parent.width
                    height: Math.max(composerScroll.height, sendButton.height)
                    ScrollView {
                        id: composerScroll
                        width: parent.width - sendButton.width - VmSpacing.sm
                        // One to five lines, then it scrolls.
                        height: Math.min(composerField.implicitHeight, 5 * composerField.font.pixelSize * 1.3
                                         + composerField.topPadding + composerField.bottomPadding)
                        background: Rectangle {
                            radius: 8
                            color: VmColor.surface
                            FocusRing { shown: composerField.activeFocus }
                        }
                        TextArea {
                            id: composerField
                            objectName: "composerField"
                            placeholderText: "Add a comment..."
                            placeholderTextColor: VmColor.textTertiary
                            text: view.model.newCommentText
                            onTextChanged: if (text !== view.model.newCommentText) view.model.newCommentText = text
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            font: VmFont.body
                            color: VmColor.textPrimary
                            padding: VmSpacing.sm
                            background: null
                            Accessible.name: "Add a comment"
                            // Tab leaves the field, as in every other control, rather than typing a tab.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        }
                    }
                    IconButton {
                        id: sendButton
                        objectName: "sendButton"
                        anchors.right: parent.right
                        y: VmSpacing.sm
                        enabled: view.model.canPost
                        symbol: "paperplane.fill"
                        symbolSize: 16
                        color: VmColor.accent
                        text: "Send Comment"
                        onClicked: view.model.postCommentAction()
                    }
                    // The forum's mention suggestions rise from the field's bottom edge.
                    MentionAutocompleteOverlay {
                        anchors.fill: composerScroll
                        model: view.model.mentions
                        editor: composerField
                    }
                }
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

        delegate: CommentRow {
            objectName: "commentRow"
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

    // One comment: the author line, the body and the score, indented by its depth; under it
    // the inline editor while it is edited and, for members, its reaction chips. Its menu opens
    // on a secondary click, or from the keyboard with the menu key or Shift+F10.
    component CommentRow: FocusScope {
        id: row
        required property int index
        required property real commentId
        required property string authorName
        required property url avatar
        required property string timeText
        required property string body
        required property int indent
        required property real depth
        required property real voteScore
        required property string voteScoreText
        required property real replyCount
        required property string replyCountText
        required property bool isOwn
        required property var reactions
        required property string accessibleText
        readonly property bool isEditing: view.model.editingCommentId === commentId // qmllint disable unqualified
        readonly property bool isSignedIn: view.model.isSignedIn // qmllint disable unqualified
        readonly property real contentX: VmSpacing.xl + (depth >= 1 ? indent + 2 + VmSpacing.md : 0)
        height: block.implicitHeight + 2 * VmSpacing.md + 1
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: accessibleText
        function openMenu(x, y) {
            commentMenu.popup(row, x, y)
            commentMenu.currentIndex = 0
        }
        // A closed editor hands the keyboard focus back to its comment once the bindings have
        // settled, with the comment laid out without the editor, so keeping the comment in
        // sight does not scroll for an editor that is gone. The timer goes with the row.
        Timer {
            id: focusReturn
            interval: 0
            onTriggered: {
                if (!editorSlot.activeFocus || editorSlot.active)
                    return
                block.forceLayout()
                editorSlot.focus = false
            }
        }
        Keys.onMenuPressed: openMenu(contentX, VmSpacing.md)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                openMenu(contentX, VmSpacing.md)
                event.accepted = true
            }
        }
        // Only while the row itself, not its editor or a chip, has the focus.
        FocusRing { shown: row.activeFocus && row.Window.activeFocusItem === row; spread: -2 }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => row.openMenu(eventPoint.position.x, eventPoint.position.y)
        }

        Rectangle {
            visible: row.depth >= 1
            x: VmSpacing.xl + row.indent
            y: VmSpacing.md
            width: 2
            height: rowContent.implicitHeight
            color: VmColor.border
        }
        Column {
            id: block
            x: row.contentX
            y: VmSpacing.md
            width: parent.width - x - VmSpacing.xl
            spacing: VmSpacing.xs
            Column {
                id: rowContent
                width: parent.width
                spacing: VmSpacing.sm
                Item {
                    width: parent.width
                    height: 20
                    Row {
                        spacing: VmSpacing.sm
                        anchors.verticalCenter: parent.verticalCenter
                        Avatar {
                            width: 20
                            height: 20
                            source: row.avatar
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            // A long name gives way to the time.
                            width: Math.min(implicitWidth, rowContent.width - 20 - 2 * VmSpacing.sm
                                            - commentTime.implicitWidth)
                            text: row.authorName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                    }
                    Label {
                        id: commentTime
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.timeText
                        font: VmFont.caption
                        color: VmColor.textTertiary
                    }
                }
                MarkupTextView {
                    width: parent.width
                    text: row.body
                    selectable: true
                }
                Row {
                    spacing: VmSpacing.lg
                    Counter {
                        symbol: "arrow.up.arrow.down"
                        value: row.voteScoreText
                        Accessible.name: "Score " + value
                    }
                    Counter {
                        visible: row.replyCount >= 1
                        symbol: "bubble.right"
                        value: row.replyCountText
                        Accessible.name: value + (row.replyCount === 1 ? " reply" : " replies")
                    }
                }
            }
            Loader {
                id: editorSlot
                active: row.isEditing
                visible: active
                width: parent.width
                sourceComponent: CommentEditor {}
                onActiveChanged: if (!active) focusReturn.restart()
            }
            Row {
                objectName: "commentReactions"
                visible: row.isSignedIn
                spacing: VmSpacing.xs
                Repeater {
                    model: row.reactions
                    delegate: ReactionChip {
                        small: true
                        onClicked: view.model.reactToCommentAction(row.commentId, key) // qmllint disable unqualified
                    }
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            x: VmSpacing.xl
            width: parent.width - 2 * VmSpacing.xl
            height: 1
            color: VmColor.border
        }

        // qmllint disable unqualified
        // Editing and deleting are the author's, reporting another member's.
        ActionMenu {
            id: commentMenu
            objectName: "commentMenu"
            actions: {
                const list = [{ text: "Copy Text", run: () => view.model.copyCommentText(row.index) }]
                if (row.isOwn) {
                    list.push({ text: "Edit", separated: true, run: () => view.model.startEditing(row.index) })
                    list.push({ text: "Delete Comment", color: VmColor.systemRed,
                                run: () => view.model.deleteCommentAction(row.index) })
                } else if (row.isSignedIn) {
                    list.push({ text: "Report", separated: true, run: () => view.model.reportCommentAction(row.index) })
                }
                return list
            }
        }
        // qmllint enable unqualified
    }

    // The inline editor of a comment: Return does nothing, "Save" is never disabled.
    component CommentEditor: Row {
        spacing: VmSpacing.sm
        // qmllint disable unqualified
        TextField {
            id: editField
            objectName: "commentEditField"
            width: parent.width - saveButton.width - cancelButton.width - 2 * VmSpacing.sm
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "Edit comment..."
            placeholderTextColor: VmColor.textTertiary
            text: view.model.editCommentText
            onTextEdited: view.model.editCommentText = text
            font: VmFont.body
            color: VmColor.textPrimary
            padding: VmSpacing.sm
            Accessible.name: "Edit comment"
            Keys.onReturnPressed: {}
            Keys.onEnterPressed: {}
            Keys.onEscapePressed: view.model.cancelEditing()
            background: Rectangle {
                radius: 8
                color: VmColor.surface
                FocusRing { shown: editField.activeFocus }
            }
            Component.onCompleted: forceActiveFocus()
        }
        PushButton {
            id: saveButton
            objectName: "saveEditButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Save"
            font: VmFont.caption
            implicitHeight: 28
            palette.button: VmColor.accent
            palette.buttonText: VmColor.background
            onClicked: view.model.saveCommentEditAction()
        }
        PlainButton {
            id: cancelButton
            objectName: "cancelEditButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Cancel"
            onClicked: view.model.cancelEditing()
            contentItem: Label { text: cancelButton.text; font: VmFont.caption; color: VmColor.textTertiary }
        }
        // qmllint enable unqualified
    }

    // A reaction: its emoji and, from 1 on, its count; the member's own one is tinted.
    component ReactionChip: AbstractButton {
        id: chip
        required property var modelData
        readonly property string key: modelData.key
        readonly property string emoji: modelData.emoji
        readonly property string label: modelData.label
        readonly property real count: modelData.count
        readonly property string countText: modelData.countText
        readonly property bool own: modelData.own
        property bool small: false
        text: label
        focusPolicy: Qt.TabFocus
        leftPadding: small ? VmSpacing.xs + 2 : VmSpacing.sm
        rightPadding: leftPadding
        topPadding: small ? 2 : 4
        bottomPadding: topPadding
        opacity: enabled ? 1 : 0.5
        Accessible.name: label + (count >= 1 ? ", " + count : "") + (own ? ", your reaction" : "")
        Accessible.checkable: true
        Accessible.checked: own
        Accessible.onPressAction: chip.clicked()
        Keys.onReturnPressed: chip.clicked()
        Keys.onEnterPressed: chip.clicked()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Row {
            spacing: chip.small ? 1 : 2
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.emoji
                font.pixelSize: chip.small ? 11 : 14
            }
            Label {
                visible: chip.count >= 1
                anchors.verticalCenter: parent.verticalCenter
                text: chip.countText
                font: chip.small ? Qt.font({ family: VmFont.systemFamily, pixelSize: 10 }) : VmFont.caption
                color: chip.own ? VmColor.accent : chip.small ? VmColor.textTertiary : VmColor.textSecondary
            }
        }
        background: Rectangle {
            radius: height / 2
            color: chip.own ? Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.2)
                 : chip.small ? "transparent" : VmColor.border
        }
        FocusRing { ownerRadius: chip.height / 2 }
    }

    // The author line of the card: a 24-pt picture and the name.
    component AuthorRow: Row {
        id: authorLine
        property url photo
        property string name
        // When set, a longer name ends in an ellipsis.
        property real maximumWidth: -1
        spacing: VmSpacing.sm
        Avatar {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: authorLine.photo
        }
        Label {
            objectName: "authorName"
            anchors.verticalCenter: parent.verticalCenter
            width: authorLine.maximumWidth < 0 ? implicitWidth
                                               : Math.min(implicitWidth, authorLine.maximumWidth - 24 - authorLine.spacing)
            text: authorLine.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VmFont.bodyMedium
            color: VmColor.textSecondary
        }
    }

    // A titled grid of cards: as many columns as fit at the minimum width, sharing the rest.
    // Only the cards in or near the page's view are made; each row is as high as the tallest
    // card can be, which a hidden card made from `tallestCard` measures.
    component Section: Column {
        id: section
        property string title
        property var items: []
        property real minimumColumnWidth
        property var tallestCard: ({})
        property Component card
        property Item measure: null
        // Made anew when the sample changes: a hidden card does not lay itself out again.
        function remeasure() {
            const old = measure
            measure = card.createObject(section, { modelData: tallestCard, index: -1, visible: false })
            if (old)
                old.destroy()
        }
        onTallestCardChanged: if (measure) remeasure()
        Component.onCompleted: remeasure()
        visible: items.length > 0
        width: parent ? parent.width : 0
        leftPadding: VmSpacing.xl
        rightPadding: VmSpacing.xl
        topPadding: VmSpacing.md
        // The grid's last row carries the gap below the section.
        bottomPadding: 0
        spacing: VmSpacing.md
        Label {
            text: section.title
            font: VmFont.headline
            color: VmColor.textSecondary
            Accessible.role: Accessible.Heading
        }
        // Each cell carries the gap on its right and below it.
        // qmllint disable unqualified
        LazyGrid {
            flickable: page
            width: view.gridWidth + VmSpacing.md
            cellWidth: view.gridCellWidth(section.minimumColumnWidth) + VmSpacing.md
            cellHeight: (section.measure ? section.measure.height : 0) + VmSpacing.md
            model: section.items
            delegate: section.card
            Accessible.name: section.title
        }
        // qmllint enable unqualified
    }
}
