import QtQuick
import QtQuick.Controls
import Velmora

// The member's own profile, as a sheet over the window; its editor is still to come.
Sheet {
    id: sheet

    objectName: "profileSheet"
    width: 480
    height: 420

    PushButton {
        objectName: "profileDoneButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "Done"
        onClicked: sheet.close()
    }
}
