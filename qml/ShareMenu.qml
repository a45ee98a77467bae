import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The share menu of every screen: "Open in Browser", only for a link that can open, then
// "Copy Link", always. Where the two differ (a photo's image and its page), `openLink` is the
// one that opens. A menu that offers only the copy sets `offersOpen` to false.
Menu {
    id: menu
    property string link
    property string openLink: link
    property bool offersOpen: true

    MenuItem {
        objectName: "openInBrowserItem"
        text: "Open in Browser"
        visible: menu.offersOpen && LinkOpener.canOpenLink(menu.openLink)
        height: visible ? implicitHeight : 0
        onTriggered: LinkOpener.open(menu.openLink)
    }
    MenuItem {
        objectName: "copyLinkItem"
        text: "Copy Link"
        onTriggered: Clipboard.copyText(menu.link)
    }
}
