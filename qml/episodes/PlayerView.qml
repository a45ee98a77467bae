pragma ComponentBehavior: Bound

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

    PlayerHeaderBar {
        id: headerBar
        width: parent.width
        model: view.model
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

        // The page's top and end, declared below, in the list's header and footer.
        header: ListViewSlot {}

        delegate: EpisodeCommentRow {
            x: VmSpacing.xl
            width: page.width - 2 * VmSpacing.xl
            screen: view.model
            onMenuRequested: at => commentMenu.openFor(this, at)
            // Tab reaches the rows in the list's order, also a row a reload inserted.
            Component.onCompleted: ListFocusOrder.place(this, page, index)
        }

        footer: ListViewSlot {}
    }

    // The list's header: the player, the episode's details, its discussion, related episodes
    // and the comments' heading.
    Column {
        id: pageTop
        parent: page.headerItem
        width: page.width

        PlayerVideo {
            width: parent.width
            model: view.model
            playerAvailable: view.playerAvailable
        }
        PlayerEpisodeFacts {
            width: parent.width
            model: view.model
        }

        Divider { visible: view.model.hasDiscussionTopic }
        PlayerDiscussionCard {
            visible: view.model.hasDiscussionTopic
            width: parent.width
            model: view.model
        }

        Divider {}

        PlayerRelatedEpisodes {
            visible: view.model.hasRelatedVideos
            width: parent.width
            model: view.model
        }
        Divider { visible: view.model.hasRelatedVideos }

        PlayerCommentsHeader {
            width: parent.width
            model: view.model
        }
    }

    // The list's footer: the comments loading, or none yet.
    Item {
        id: pageEnd
        parent: page.footerItem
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
}
