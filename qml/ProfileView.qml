import QtQuick
import QtQuick.Controls
import Velmora

// The member's own profile, as a sheet over the window; its editor is still to come.
Popup {
    id: sheet

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 420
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
    Button {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "Done"
        onClicked: sheet.close()
    }
}
