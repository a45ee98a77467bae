pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The topic page's footer: "Load More Comments" while the topic has more, a gap otherwise. The
// page's list loads it by address.
Item {
    id: footer
    readonly property TopicPageList page: ListView.view as TopicPageList
    readonly property TopicDetailViewModel screen: page.screen
    width: page.width - 12
    height: screen.hasMoreComments ? loadMore.implicitHeight + 2 * VmSpacing.xl : VmSpacing.xl
    PushButton {
        id: loadMore
        objectName: "loadMoreComments"
        visible: footer.screen.hasMoreComments
        anchors.centerIn: parent
        text: "Load More Comments"
        enabled: !footer.screen.isLoadingComments
        palette.button: VmColor.accent
        palette.buttonText: VmColor.background
        onClicked: footer.screen.loadMore()
    }
}
