pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The share menu of every screen: "Open in Browser", only for a link that can open, then
// "Copy Link", always. Where the two differ (a photo's image and its page), `openLink` is the
// one that opens. A menu that offers only the copy sets `offersOpen` to false.
ActionMenu {
    id: menu
    property string link
    property string openLink: link
    property bool offersOpen: true

    actions: {
        const list = []
        if (menu.offersOpen && LinkOpener.canOpenLink(menu.openLink))
            list.push({ name: "openInBrowserItem", text: "Open in Browser", run: () => LinkOpener.open(menu.openLink) })
        list.push({ name: "copyLinkItem", text: "Copy Link", run: () => Clipboard.copyText(menu.link) })
        return list
    }
}
