import QtQuick
import Velmora

// The list of the Notifications tab, with "Load More" as its footer. The list makes its footer
// outside the tab's context, so the footer reaches the tab's model through the list it sits in.
ListView {
    required property NotificationsViewModel screen

    footer: Item {
        id: footer
        readonly property NotificationList list: footer.ListView.view as NotificationList
        width: footer.list.width - footer.list.leftMargin - footer.list.rightMargin
        height: footer.list.screen.hasMore ? loadMore.implicitHeight + 2 * VmSpacing.xl : 0
        PushButton {
            id: loadMore
            objectName: "loadMoreButton"
            anchors.centerIn: parent
            visible: footer.list.screen.hasMore
            enabled: !footer.list.screen.isLoadingMore
            text: "Load More"
            palette.button: VmColor.accent
            palette.buttonText: VmColor.background
            onClicked: footer.list.screen.loadMore()
        }
    }
}
