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
    Accessible.onPressAction: plainButton.clicked()
    Keys.onReturnPressed: plainButton.clicked()
    Keys.onEnterPressed: plainButton.clicked()
    FocusRing {
        ownerRadius: 2
    }
}
