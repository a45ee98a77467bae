pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora

// A sheet over the main window. While open it holds the keyboard focus: Tab stays inside it
// (the items behind are unreachable), Escape closes it, and the focus goes back to where it was.
// The focus starts on its first control, as after a Tab, so the ring shows where it is.
Popup {
    id: sheet

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: VmSpacing.xl
    background: Rectangle {
        color: VmColor.surface
        radius: VmRadius.lg
        border.color: VmColor.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    onOpened: {
        const first = contentItem.nextItemInFocusChain(true)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
}
