import QtQuick
import QtQuick.Controls
import Velmora

// The settings sheet over the main window.
Popup {
    id: sheet
    required property VelmoraApp app

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 560
    height: 480
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: VmColor.surface
        radius: VmRadius.lg
        border.color: VmColor.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    Label {
        text: "Settings"
        font: VmFont.title
        color: VmColor.textPrimary
    }
    Button {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "Done"
        onClicked: sheet.close()
    }
}
