pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// One flow of styled text built by MarkupDocument, wrapping as a single paragraph. The rich text
// holds only escaped member text, and a link opens only when it is a web address.
TextEdit {
    readOnly: true
    selectByMouse: false
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    selectedTextColor: VmColor.background
    selectionColor: VmColor.accent
    onLinkActivated: link => LinkOpener.open(link)

    HoverHandler {
        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor
                                              : parent.selectByMouse ? Qt.IBeamCursor : Qt.ArrowCursor
    }
}
