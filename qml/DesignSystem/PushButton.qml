pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The push button of sheets, alerts and screens: Space or Return presses it while it has the
// keyboard focus, which the focus ring shows (in place of the style's own border, which a
// highlighted button's fill would hide).
Button {
    id: button
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 40
        visible: !button.flat || button.down || button.checked || button.highlighted
        // Pressed: half way to the palette's mid tone.
        color: {
            const fill = button.checked || button.highlighted ? button.palette.dark : button.palette.button
            const mid = button.palette.mid
            return button.down ? Qt.tint(fill, Qt.rgba(mid.r, mid.g, mid.b, 0.5)) : fill
        }
    }
    FocusRing {
        ownerRadius: 2
    }
}
