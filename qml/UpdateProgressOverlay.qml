import QtQuick
import QtQuick.Controls.Basic
import Velmora

// Covers the window while an update downloads or installs; clicks stop here.
Item {
    id: overlay
    property int phase: 0 // idle, downloading, installing
    visible: phase !== 0
    z: 100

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
                text: overlay.phase === 1 ? "Downloading update..." : "Installing update. The app will restart."
                font: VmFont.headline
                color: VmColor.textPrimary
            }
        }
    }
}
