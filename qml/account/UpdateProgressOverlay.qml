pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// Covers the window while an update downloads or installs; clicks and keys stop here (the
// menu's shortcuts still work). Nothing closes it: it goes when the phase returns to idle, and
// the keyboard focus goes back to where it was.
Item {
    id: overlay
    objectName: "updateProgressOverlay"
    property int phase: 0 // idle, downloading, installing
    property Item previousFocus: null
    visible: phase !== 0
    z: 100

    Accessible.role: Accessible.AlertMessage
    Accessible.name: status.text
    Keys.onPressed: event => event.accepted = true
    Component.onCompleted: {
        previousFocus = Window.activeFocusItem
        forceActiveFocus()
    }
    // Only while it still holds the focus: an alert opened meanwhile keeps its own.
    Component.onDestruction: {
        if (activeFocus && previousFocus)
            previousFocus.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.7)
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
    Rectangle {
        anchors.centerIn: parent
        width: column.implicitWidth + 80
        height: column.implicitHeight + 80
        radius: VmRadius.lg
        color: Qt.rgba(0.15, 0.15, 0.15, 0.85)
        Column {
            id: column
            anchors.centerIn: parent
            spacing: VmSpacing.lg
            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
            }
            Label {
                id: status
                text: overlay.phase === 1 ? "Downloading update..." : "Installing update. The app will restart."
                font: VmFont.headline
                color: VmColor.textPrimary
            }
        }
    }
}
