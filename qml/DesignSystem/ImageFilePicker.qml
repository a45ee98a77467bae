import QtQuick
import QtQuick.Dialogs

// The open panel for one image: JPEG, PNG or HEIC, no folders. `message` says what the image is
// for; `picked` brings the chosen file, and nothing happens when the member cancels.
FileDialog {
    id: picker
    property string message
    signal picked(url file)

    title: message
    fileMode: FileDialog.OpenFile
    nameFilters: ["Images (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.heic *.HEIC)"]
    onAccepted: {
        if (String(picker.selectedFile) !== "")
            picker.picked(picker.selectedFile)
    }
}
