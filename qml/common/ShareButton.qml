pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// "Share" in a page header: the share menu of the page's public link.
PlainButton {
    id: shareButton
    property string link
    text: "Share"
    onClicked: shareMenu.popup(shareButton, 0, shareButton.height)
    contentItem: Row {
        spacing: VmSpacing.xs
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "square.and.arrow.up"
            color: VmColor.textSecondary
            size: 14
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: shareButton.text
            font: VmFont.bodyMedium
            color: VmColor.textSecondary
        }
    }
    ShareMenu {
        id: shareMenu
        link: shareButton.link
    }
}
