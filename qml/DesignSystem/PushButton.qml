import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The push button of sheets, alerts and screens: Space or Return presses it while it has the
// keyboard focus, which the focus ring shows.
Button {
    id: button
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing {
        ownerRadius: 2
    }
}
