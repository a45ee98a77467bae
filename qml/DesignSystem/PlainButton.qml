pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A borderless button: just its content, dimmed while disabled. `text` names it for
// assistive technology.
AbstractButton {
    id: plainButton
    padding: 0
    opacity: enabled ? 1 : 0.4
    focusPolicy: Qt.TabFocus

    // The field that takes the keyboard when the button turns off under it (a send that starts
    // empties its field), so the focus stays in the composer instead of leaving the page.
    property Item fallbackFocus: null
    onActiveFocusChanged: {
        if (!activeFocus && !enabled && fallbackFocus && fallbackFocus.visible)
            fallbackFocus.forceActiveFocus(Qt.OtherFocusReason)
    }
    Accessible.onPressAction: plainButton.clicked()
    Keys.onReturnPressed: plainButton.clicked()
    Keys.onEnterPressed: plainButton.clicked()
    FocusRing {
        ownerRadius: 2
    }
}
