import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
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
        color: Color.blend(button.checked || button.highlighted ? button.palette.dark : button.palette.button,
                           button.palette.mid, button.down ? 0.5 : 0.0)
    }
    FocusRing {
        ownerRadius: 2
    }
}
