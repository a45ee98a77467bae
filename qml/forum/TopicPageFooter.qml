pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The topic page's footer: "Load More Comments" while the topic has more, a gap otherwise. The
// page's list loads it by address.
Item {
    id: footer
    readonly property TopicPageList page: ListView.view as TopicPageList
    readonly property TopicComments comments: page.screen.comments
    width: page.width - 12
    height: comments.hasMore ? loadMore.implicitHeight + 2 * VmSpacing.xl : VmSpacing.xl
    PushButton {
        id: loadMore
        objectName: "loadMoreComments"
        visible: footer.comments.hasMore
        anchors.centerIn: parent
        text: "Load More Comments"
        enabled: !footer.comments.isLoading
        palette.button: VmColor.accent
        palette.buttonText: VmColor.background
        onClicked: footer.comments.loadMore()
    }
}
