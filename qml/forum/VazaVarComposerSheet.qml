pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The composer of a new topic, loaded by address with the topic list's screen: it opens as it
// is made, and once closed the screen lets it go.
CreateTopicView {
    id: composerSheet
    required property VazaVarViewModel screen
    model: screen.makeCreateTopicModel()
    Component.onCompleted: composerSheet.open()
    onClosed: composerSheet.screen.showCreateTopic = false
    Component.onDestruction: if (composerSheet.model) composerSheet.model.retire()
}
