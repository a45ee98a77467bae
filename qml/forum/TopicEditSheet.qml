pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The topic composer in edit mode, loaded by address with the topic page's screen: it opens as
// it is made, and once closed the screen lets it go.
CreateTopicView {
    id: editSheet
    required property TopicDetailViewModel screen
    model: screen.makeEditTopicModel()
    Component.onCompleted: editSheet.open()
    onClosed: editSheet.screen.showEditTopic = false
    Component.onDestruction: if (editSheet.model) editSheet.model.retire()
}
