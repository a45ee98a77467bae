import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The share menu of every screen: "Open in Browser", only for a link that can open, then
// "Copy Link", always.
Menu {
    id: menu
    property string link

    MenuItem {
        objectName: "openInBrowserItem"
        text: "Open in Browser"
        visible: LinkOpener.canOpenLink(menu.link)
        height: visible ? implicitHeight : 0
        onTriggered: LinkOpener.open(menu.link)
    }
    MenuItem {
        objectName: "copyLinkItem"
        text: "Copy Link"
        onTriggered: Clipboard.copyText(menu.link)
    }
}
