import QtQuick
import Velmora

// The topic page of the detail area, which loads it by address and hands it the content view,
// `shell`, whose navigation state it follows.
Loader {
    id: topicLoader
    required property ContentView shell
    // A new page for another topic; choosing the topic shown keeps its page.
    property var shownId
    function show() {
        if (topicLoader.shell.content.route !== ContentViewModel.Topic || topicLoader.shell.content.selectedTopicId === shownId)
            return
        shownId = topicLoader.shell.content.selectedTopicId
        setSource("TopicDetailView.qml", { app: topicLoader.shell.app, topicId: shownId })
    }
    Connections {
        target: topicLoader.shell.content
        function onRouteChanged() { topicLoader.show() }
    }
    Component.onCompleted: show()
    onLoaded: topicLoader.shell.focusFirstControl(topicLoader)
}
