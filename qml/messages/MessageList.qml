import QtQuick
import Velmora

// The messages of a thread, with "Load earlier messages" in the header and padding below the
// newest message in the footer. The list makes its header and footer outside the thread's
// context, so the header reaches the thread's model through the list it sits in.
ListView {
    required property ThreadViewModel screen

    header: Item {
        id: header
        readonly property MessageList list: header.ListView.view as MessageList
        width: header.list.width - header.list.leftMargin - header.list.rightMargin
        // The list's top padding, with the button in it when there are earlier messages.
        height: header.list.screen.hasMore ? earlierButton.implicitHeight + VmSpacing.md + VmSpacing.xl
                                           : VmSpacing.xl - VmSpacing.sm
        PushButton {
            id: earlierButton
            objectName: "loadEarlierButton"
            focusPolicy: Qt.NoFocus
            Accessible.description: "Or Up from the oldest message"
            visible: header.list.screen.hasMore
            anchors.horizontalCenter: parent.horizontalCenter
            y: VmSpacing.md
            text: "Load earlier messages"
            font: VmFont.caption
            palette.buttonText: VmColor.accent
            onClicked: header.list.screen.loadMore()
        }
    }

    // Padding below the newest message, inside the content so the list's end includes it.
    footer: Item {
        width: 1
        height: VmSpacing.xl
    }
}
