import QtQuick
import QtQuick.Dialogs
import Velmora

// The file dialog for adding photos: JPEG, PNG and HEIC files, several at once. The chosen
// files go to `picker`, which keeps the first that fit and reads them off the main thread.
FileDialog {
    id: dialog
    required property PhotoPicker picker

    title: "Choose photos"
    fileMode: FileDialog.OpenFiles
    nameFilters: ["Photos (*.jpg *.jpeg *.png *.heic *.JPG *.JPEG *.PNG *.HEIC)"]
    onAccepted: dialog.picker.addFiles(dialog.selectedFiles)
}
