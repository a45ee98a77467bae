import QtQuick
import QtQuick.Controls
import Velmora

// The settings sheet over the main window.
Sheet {
    id: sheet
    required property VelmoraApp app

    objectName: "settingsSheet"
    width: 560
    height: 480

    Label {
        text: "Settings"
        font: VmFont.title
        color: VmColor.textPrimary
    }
    PushButton {
        objectName: "settingsDoneButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "Done"
        onClicked: sheet.close()
    }
}
