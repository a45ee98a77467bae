pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// Anything that acts on a click, made as usable without a mouse: Tab reaches it, Space or
// Return presses it, assistive technology sees a named button whose press action does the
// same, and the focus ring shows while it has the keyboard focus. Its children are its look.
Item {
    id: pressable

    property alias ringRadius: ring.ownerRadius
    property alias ringSpread: ring.spread
    signal activated()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: pressable.activated()
    Keys.onSpacePressed: pressable.activated()
    Keys.onReturnPressed: pressable.activated()
    Keys.onEnterPressed: pressable.activated()

    TapHandler {
        onTapped: pressable.activated()
    }
    FocusRing {
        id: ring
    }
}
