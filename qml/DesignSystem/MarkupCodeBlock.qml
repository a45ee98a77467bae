pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A code block in member-written markup: its plain text in the monospace face, on a panel.
Rectangle {
    id: block
    property alias code: code.text
    property alias monospaceFamily: code.font.family
    property alias selectByMouse: code.selectByMouse
    implicitHeight: code.implicitHeight + 2 * VmSpacing.md
    color: VmColor.border
    radius: VmRadius.sm
    TextEdit {
        id: code
        x: VmSpacing.md
        y: VmSpacing.md
        width: block.width - 2 * VmSpacing.md
        readOnly: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        font.pixelSize: 12
        color: VmColor.textSecondary
    }
}
