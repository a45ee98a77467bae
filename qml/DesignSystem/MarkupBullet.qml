pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A bulleted item of member-written markup: the bullet, then its styled text.
Item {
    id: bullet
    property alias text: bulletText.text
    property alias font: bulletText.font
    property alias color: bulletText.color
    property alias selectByMouse: bulletText.selectByMouse
    implicitHeight: Math.max(glyph.implicitHeight, bulletText.implicitHeight)
    Text {
        id: glyph
        x: VmSpacing.md
        text: "\u2022"
        font: VmFont.body
        color: VmColor.textSecondary
    }
    MarkupInlineText {
        id: bulletText
        x: glyph.x + glyph.width + VmSpacing.sm
        width: bullet.width - x
    }
}
