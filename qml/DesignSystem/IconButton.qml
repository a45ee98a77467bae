pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A borderless button that shows only a symbol. Its `text` is never drawn: it is the name that
// assistive technology reads, so give every icon button one.
AbstractButton {
    id: button

    property string symbol
    property color color: VmColor.textTertiary
    property int symbolSize: 14
    // False when a larger control the button belongs to draws the focus ring round itself.
    property bool drawsFocusRing: true

    implicitWidth: symbolSize + leftPadding + rightPadding
    implicitHeight: symbolSize + topPadding + bottomPadding
    padding: 0
    focusPolicy: Qt.TabFocus

    // The field that takes the keyboard when the button turns off under it (a send that starts
    // empties its field), so the focus stays in the composer instead of leaving the page.
    property Item fallbackFocus: null
    onActiveFocusChanged: {
        if (!activeFocus && !enabled && fallbackFocus && fallbackFocus.visible)
            fallbackFocus.forceActiveFocus(Qt.OtherFocusReason)
    }
    display: AbstractButton.IconOnly
    opacity: enabled ? 1 : 0.4
    contentItem: SymbolImage {
        symbol: button.symbol
        color: button.color
        size: button.symbolSize
    }
    background: null
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing {
        shown: button.drawsFocusRing && button.visualFocus
        ownerRadius: Math.min(button.width, button.height) / 2
    }
}
