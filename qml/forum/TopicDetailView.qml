pragma ComponentBehavior: Bound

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

    TopicPageList {
        id: page
        objectName: "topicPage"
        visible: view.model.displayState === TopicDetailViewModel.Page
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: visible ? view.model.comments.rows : null
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        screen: view.model
        focusKeeper: focusKeeper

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

        delegate: TopicCommentRow {
            objectName: "commentRow"
            screen: view.model
            width: page.width - 12
            // Tab reaches the rows in the thread's order, also a row a reload inserted.
            Component.onCompleted: ListFocusOrder.place(this, page, index)
        }
    }

    FocusInView {
        id: focusKeeper
        flickable: page
        onScrolled: page.keepsTop = false
    }

    // The topic composer in edit mode; once it has saved, the topic is loaded again. By address:
    // Qt 6.4's Loader makes its item in a context of its own, which a component bound to this
    // file refuses.
    Loader {
        active: view.model.showEditTopic
        Component.onCompleted: setSource("TopicEditSheet.qml", { screen: Qt.binding(() => view.model) })
    }
}
