import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import Velmora

// "Share" in a page header: the share menu of the page's public link.
PlainButton {
    id: shareButton
    property string link
    text: "Share"
    onClicked: shareMenu.popup(shareButton, 0, shareButton.height)
    contentItem: Row {
        spacing: VmSpacing.xs
        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            name: SymbolIcon.themeName("square.and.arrow.up")
            color: VmColor.textSecondary
            width: 14
            height: 14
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
