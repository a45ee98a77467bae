import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The episode page: back, previous and next and the member's actions above one scrolling list
// whose header holds the player, the episode's details, its discussion and related episodes.
// The header is never recycled, so the video keeps playing while the list scrolls.
FocusScope {
    id: view
    // The app makes the page's model for the selected episode unless one is given.
    property VelmoraApp app
    property PlayerViewModel model: app ? app.makePlayerViewModel(view) : null
    // Asked once per page: without the web engine the page shows everything but the video.
    readonly property bool playerAvailable: WebViews.prepare()

    Component.onCompleted: model.appear()

    Rectangle {
        anchors.fill: parent
        color: VmColor.background
    }

    Item {
        id: headerBar
        width: parent.width
        height: Math.max(leading.implicitHeight, actions.implicitHeight) + 2 * VmSpacing.sm

        Row {
            id: leading
            x: VmSpacing.lg
            anchors.verticalCenter: parent.verticalCenter
            spacing: VmSpacing.sm

            PageButton {
                id: backButton
                objectName: "backButton"
                focus: true
                symbol: "chevron.left"
                iconSize: 12
                text: "Back"
                font: VmFont.bodyMedium
                tint: VmColor.accent
                onClicked: view.model.goBack()
            }
            Row {
                visible: view.model.showsEpisodeSteps
                anchors.verticalCenter: parent.verticalCenter
                spacing: VmSpacing.xs
                IconButton {
                    objectName: "previousButton"
                    symbol: "backward.end.fill"
                    symbolSize: 11
                    text: "Previous Episode"
                    enabled: view.model.hasPreviousEpisode
                    color: enabled ? VmColor.textSecondary : VmColor.textTertiary
                    // The greyed look is the symbol's own, at 0.3.
                    opacity: enabled ? 1 : 0.3
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    ToolTip.delay: 500
                    onClicked: view.model.showPreviousEpisode()
                }
                IconButton {
                    objectName: "nextButton"
                    symbol: "forward.end.fill"
                    symbolSize: 11
                    text: "Next Episode"
                    enabled: view.model.hasNextEpisode
                    color: enabled ? VmColor.textSecondary : VmColor.textTertiary
                    opacity: enabled ? 1 : 0.3
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    ToolTip.delay: 500
                    onClicked: view.model.showNextEpisode()
                }
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: VmSpacing.lg
            anchors.verticalCenter: parent.verticalCenter
            spacing: VmSpacing.md

            IconButton {
                objectName: "favoriteButton"
                visible: view.model.isSignedIn
                symbol: view.model.isFavorite ? "heart.fill" : "heart"
                color: view.model.isFavorite ? VmColor.systemRed : VmColor.textSecondary
                text: view.model.isFavorite ? "Remove from Favorites" : "Add to Favorites"
                ToolTip.visible: hovered
                ToolTip.text: text
                ToolTip.delay: 500
                onClicked: view.model.toggleFavoriteAction()
            }
            IconButton {
                objectName: "watchlistButton"
                visible: view.model.isSignedIn
                symbol: view.model.isOnWatchlist ? "bookmark.fill" : "bookmark"
                color: view.model.isOnWatchlist ? VmColor.accent : VmColor.textSecondary
                text: view.model.isOnWatchlist ? "Remove from Watchlist" : "Watch Later"
                ToolTip.visible: hovered
                ToolTip.text: text
                ToolTip.delay: 500
                onClicked: view.model.toggleWatchlistAction()
            }
            PageButton {
                objectName: "copyLinkButton"
                symbol: view.model.copiedLink ? "checkmark" : "link"
                iconSize: 12
                text: view.model.copiedLink ? "Copied!" : ""
                font: VmFont.caption
                tint: view.model.copiedLink ? VmColor.systemGreen : VmColor.textSecondary
                Accessible.name: view.model.copiedLink ? "Link copied" : "Copy Link"
                onClicked: view.model.copyLink()
            }
            IconButton {
                id: shareButton
                objectName: "shareButton"
                visible: view.model.canShare
                symbol: "square.and.arrow.up"
                color: VmColor.textSecondary
                text: "Share"
                onClicked: {
                    shareMenu.popup(shareButton, 0, shareButton.height)
                    shareMenu.currentIndex = 0
                }
            }
        }

        ShareMenu {
            id: shareMenu
            objectName: "shareMenu"
            link: view.model.shareLink
        }
    }

    ListView {
        id: page
        objectName: "playerPage"
        anchors.top: headerBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // The comments of the episode are the list's rows, made as they scroll into view.
        model: view.model.comments
        spacing: VmSpacing.sm
        // No current row: the page scrolls only when the member scrolls or moves the focus.
        currentIndex: -1

        // With rows below it, the list keeps the rows in place when the header changes height
        // and moves the header's top instead. While the header is in sight it should grow
        // downward, as a page does: the rows move by the change.
        property real laidOutHeaderHeight: 0
        function followHeader() {
            if (!headerItem)
                return
            const change = headerItem.height - laidOutHeaderHeight
            laidOutHeaderHeight = headerItem.height
            if (change !== 0 && count > 0 && contentY < headerItem.y + headerItem.height)
                contentY = Math.max(originY, contentY - change)
        }
        // Once the list has placed the header anew.
        Timer {
            id: headerMoved
            interval: 0
            onTriggered: page.followHeader()
        }
        Connections {
            target: page.headerItem
            function onHeightChanged() { headerMoved.restart() }
        }
        onHeaderItemChanged: laidOutHeaderHeight = headerItem ? headerItem.height : 0
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // Keys the focused control leaves unused scroll the page.
        function scrollBy(dy) {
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

        // Qt 6.4's lint takes the page's ids read inside this component for unqualified names;
        // they resolve at run time.
        // qmllint disable unqualified
        header: Column {
            width: page.width

            // The player, 16:9, at most 480 high, centred.
            Item {
                width: parent.width
                height: Math.min(480, Math.round(width * 9 / 16))
                Item {
                    anchors.centerIn: parent
                    height: parent.height
                    width: Math.round(height * 16 / 9)
                    Loader {
                        id: playerLoader
                        objectName: "playerLoader"
                        anchors.fill: parent
                        Component.onCompleted: {
                            if (view.playerAvailable)
                                setSource("YouTubePlayer.qml", {
                                    videoId: view.model.videoId,
                                    embedBaseURL: view.model.videoEmbedBaseURL,
                                    siteBaseURL: view.model.siteBaseURL
                                })
                        }
                    }
                    Rectangle {
                        objectName: "playerUnavailable"
                        visible: !view.playerAvailable
                        anchors.fill: parent
                        color: VmColor.surface
                        Label {
                            anchors.centerIn: parent
                            text: "Video unavailable"
                            font: VmFont.body
                            color: VmColor.textSecondary
                        }
                    }
                }
            }

            Column {
                id: info
                width: parent.width
                padding: VmSpacing.xl
                spacing: VmSpacing.md
                readonly property real innerWidth: width - 2 * VmSpacing.xl

                Label {
                    objectName: "titleLabel"
                    width: info.innerWidth
                    text: view.model.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VmFont.title
                    color: VmColor.textPrimary
                }

                Row {
                    spacing: VmSpacing.lg
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: VmSpacing.xs
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "eye"
                            size: 14
                            color: VmColor.textSecondary
                        }
                        Label {
                            objectName: "viewCountLabel"
                            text: view.model.viewCountText
                            font: VmFont.body
                            color: VmColor.textSecondary
                        }
                    }
                    PageButton {
                        objectName: "likeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: view.model.isLiked ? "flame.fill" : "flame"
                        iconSize: 14
                        text: view.model.likeCountText
                        font: VmFont.body
                        tint: view.model.isLiked ? VmColor.accent : VmColor.textSecondary
                        enabled: view.model.isSignedIn && !view.model.isLiking
                        opacity: view.model.isSignedIn ? 1 : 0.5
                        Accessible.name: (view.model.isLiked ? "Liked, " : "Like, ") + view.model.likeCountText
                        onClicked: view.model.likeAction()
                    }
                }

                Column {
                    visible: view.model.hasDescription
                    width: info.innerWidth
                    spacing: VmSpacing.xs
                    Item {
                        width: parent.width
                        height: description.implicitHeight
                        clip: true
                        MotionSafeAnimation on height {
                            NumberAnimation {
                                duration: VmAnimation.standardDuration
                                easing.type: VmAnimation.standardEasing
                            }
                        }
                        Label {
                            id: description
                            objectName: "descriptionLabel"
                            width: parent.width
                            text: view.model.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: view.model.showFullDescription ? 100000 : 3
                            elide: Text.ElideRight
                            font: VmFont.body
                            color: VmColor.textSecondary
                        }
                    }
                    PageButton {
                        objectName: "descriptionToggle"
                        visible: view.model.hasLongDescription
                        text: view.model.showFullDescription ? "Show less" : "Show more"
                        font: VmFont.caption
                        tint: VmColor.accent
                        onClicked: view.model.toggleDescription()
                    }
                }

                BandPills {
                    objectName: "bandPills"
                    width: info.innerWidth
                    bands: view.model.bands
                    onTapped: slug => view.model.selectBand(slug)
                }
            }

            Divider { visible: view.model.hasDiscussionTopic }
            Item {
                visible: view.model.hasDiscussionTopic
                width: parent.width
                height: discussion.height + 2 * VmSpacing.sm
                // The padding round the card is part of its hit area.
                TapHandler { onTapped: view.model.openDiscussion() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Pressable {
                    id: discussion
                    objectName: "discussionCard"
                    x: VmSpacing.xl
                    y: VmSpacing.sm
                    width: parent.width - 2 * VmSpacing.xl
                    height: cardRow.implicitHeight + 2 * VmSpacing.lg
                    ringRadius: VmRadius.md
                    Accessible.name: "Episode Discussion: " + view.model.discussionTopic.title
                    onActivated: view.model.openDiscussion()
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
                                text: view.model.discussionTopic.title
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
                                    value: view.model.discussionTopic.commentCountText
                                }
                                Counter {
                                    objectName: "discussionScore"
                                    symbol: "arrow.up"
                                    value: view.model.discussionTopic.voteScoreText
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

            Divider {}

            Column {
                visible: view.model.hasRelatedVideos
                width: parent.width
                padding: VmSpacing.xl
                spacing: VmSpacing.md
                Label {
                    text: "Related Episodes"
                    font: VmFont.headline
                    color: VmColor.textSecondary
                }
                Flickable {
                    id: strip
                    width: parent.width - 2 * VmSpacing.xl
                    height: related.height
                    contentWidth: related.width
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    // Every card is made at once; the strip is short.
                    Row {
                        id: related
                        spacing: VmSpacing.md
                        Repeater {
                            model: view.model.relatedVideos
                            delegate: Pressable {
                                id: relatedCard
                                objectName: "relatedCard"
                                required property int index
                                required property string title
                                required property url thumbnail
                                width: 200
                                height: relatedColumn.implicitHeight
                                Accessible.name: title
                                onActivated: view.model.selectRelated(index)
                                HoverRow {
                                    anchors.fill: parent
                                    Column {
                                        id: relatedColumn
                                        width: 200
                                        spacing: VmSpacing.xs
                                        Rectangle {
                                            width: 200
                                            height: 150
                                            radius: VmRadius.sm
                                            color: VmColor.border
                                            clip: true
                                            Image {
                                                anchors.fill: parent
                                                source: relatedCard.thumbnail
                                                fillMode: Image.PreserveAspectCrop
                                                asynchronous: true
                                                visible: status === Image.Ready
                                            }
                                        }
                                        Label {
                                            width: 200
                                            text: relatedCard.title
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                            font: VmFont.caption
                                            color: VmColor.textPrimary
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Divider { visible: view.model.hasRelatedVideos }

            // The comments' heading and, for a member, the composer; the rows follow.
            Column {
                id: commentsHead
                width: parent.width
                leftPadding: VmSpacing.xl
                rightPadding: VmSpacing.xl
                topPadding: VmSpacing.xl
                bottomPadding: VmSpacing.md
                spacing: VmSpacing.md
                readonly property real innerWidth: width - 2 * VmSpacing.xl

                Label {
                    objectName: "commentsHeading"
                    text: "Comments (" + view.model.totalCommentCount + ")"
                    font: VmFont.headline
                    color: VmColor.textPrimary
                }

                Column {
                    objectName: "commentComposer"
                    visible: view.model.isSignedIn
                    width: commentsHead.innerWidth
                    spacing: VmSpacing.sm
                    Label {
                        objectName: "commentError"
                        visible: view.model.composer.errorMessage !== ""
                        width: parent.width
                        text: view.model.composer.errorMessage
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VmFont.caption
                        color: VmColor.systemRed
                    }
                    Row {
                        width: parent.width
                        spacing: VmSpacing.sm
                        ScrollView {
                            id: commentScroll
                            width: parent.width - sendComment.width - VmSpacing.sm
                            // One to five lines, then it scrolls.
                            height: Math.min(commentField.implicitHeight,
                                             5 * commentField.font.pixelSize * 1.3 + commentField.topPadding
                                             + commentField.bottomPadding)
                            background: Rectangle {
                                radius: 8
                                color: VmColor.surface
                                FocusRing {
                                    shown: commentField.activeFocus
                                    ownerRadius: 8
                                }
                            }
                            TextArea {
                                id: commentField
                                objectName: "commentField"
                                placeholderText: "Add a comment..."
                                placeholderTextColor: VmColor.textTertiary
                                text: view.model.composer.text
                                onTextChanged: if (text !== view.model.composer.text) view.model.composer.text = text
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                font: VmFont.body
                                color: VmColor.textPrimary
                                padding: VmSpacing.sm
                                background: null
                                Accessible.name: "Add a comment"
                                // Return starts a new line; Tab leaves the field as everywhere else.
                                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            }
                        }
                        PlainButton {
                            id: sendComment
                            objectName: "sendCommentButton"
                            y: Math.max(0, (Math.min(commentScroll.height, 40) - height) / 2)
                            padding: 2
                            enabled: view.model.composer.canSend
                            fallbackFocus: commentField
                            text: "Send Comment"
                            onClicked: view.model.sendComment()
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            contentItem: SymbolImage {
                                symbol: "paperplane.fill"
                                size: 16
                                color: VmColor.accent
                            }
                        }
                    }
                }
            }
        }

        delegate: EpisodeCommentRow {
            x: VmSpacing.xl
            width: page.width - 2 * VmSpacing.xl
            screen: view.model
            onMenuRequested: at => commentMenu.openFor(this, at)
            // Tab reaches the rows in the list's order, also a row a reload inserted.
            Component.onCompleted: ListFocusOrder.place(this, page, index)
        }

        footer: Item {
            width: page.width
            height: (view.model.isLoadingComments ? loadingComments.height + 2 * VmSpacing.xl
                     : noComments.visible ? noComments.height : 0) + VmSpacing.xl
            Spinner {
                id: loadingComments
                objectName: "commentsLoading"
                visible: view.model.isLoadingComments
                anchors.horizontalCenter: parent.horizontalCenter
                y: VmSpacing.xl
                color: VmColor.textTertiary
            }
            Label {
                id: noComments
                objectName: "noComments"
                visible: !view.model.isLoadingComments && view.model.totalCommentCount === 0
                x: VmSpacing.xl
                padding: VmSpacing.md
                text: "No comments yet"
                font: VmFont.body
                color: VmColor.textTertiary
            }
        }
        // qmllint enable unqualified
    }

    FocusInView { flickable: page }

    // The menu of a comment row: its text for everyone; for a member, the reactions of the
    // site's own comments.
    ActionMenu {
        id: commentMenu
        objectName: "commentMenu"
        property int row: -1
        property bool siteRow: false

        // At the pointer, or, from the keyboard, over `at` with its first entry chosen.
        function openFor(cell, at) {
            row = cell.index
            siteRow = cell.kind === "site"
            if (at) {
                popup(at, VmSpacing.xl, at.height / 2)
                currentIndex = 0
            } else {
                popup()
            }
        }

        actions: {
            const list = [{ name: "copyCommentItem", text: "Copy Text",
                            run: () => view.model.copyCommentText(commentMenu.row) }]
            if (commentMenu.siteRow && view.model.isSignedIn) {
                const reactions = [["🔥 Fire", "fire"], ["🤘 Rock", "rock"], ["🤯 Mind Blown", "mind_blown"],
                                   ["😂 Laugh", "laugh"]]
                for (const [text, key] of reactions)
                    list.push({ name: "reactionItem", text: text, separated: key === "fire",
                                run: () => view.model.reactToComment(commentMenu.row, key) })
            }
            return list
        }
    }

    // A plain-style button of a symbol and a text in one tint; the text is its name.
    component PageButton: PlainButton {
        id: button
        property string symbol
        property int iconSize: 14
        property color tint
        padding: 2
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Row {
            spacing: VmSpacing.xs
            SymbolImage {
                visible: button.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                symbol: button.symbol
                size: button.iconSize
                color: button.tint
            }
            Label {
                visible: button.text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.tint
            }
        }
    }
}
