pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A quote in member-written markup: a gold bar, then its styled text in the secondary colour.
Item {
    id: quote
    property alias text: quoteText.text
    property alias font: quoteText.font
    property alias selectByMouse: quoteText.selectByMouse
    implicitHeight: quoteText.implicitHeight
    Rectangle {
        x: VmSpacing.sm
        width: 3
        height: quote.height
        radius: 1
        color: VmColor.accent
    }
    MarkupInlineText {
        id: quoteText
        x: VmSpacing.sm + 3 + VmSpacing.sm
        width: quote.width - x
        color: VmColor.textSecondary
    }
}
