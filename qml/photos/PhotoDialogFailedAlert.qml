import QtQuick
import Velmora

// Shown by the photo file dialog when its file chooser cannot be opened.
AlertDialog {
    objectName: "photoDialogFailedAlert"
    title: "Photos Unavailable"
    message: "Velmora could not open its file chooser, so no photo can be chosen right now."
    visible: true
}
