import QtQuick
import Velmora

// Tells why installing the update failed; closing it clears the error.
AlertDialog {
    id: alert
    required property UpdateChecker updater

    objectName: "updateFailedAlert"
    title: "Update Failed"
    message: alert.updater.installError === undefined ? "" : String(alert.updater.installError)
    acceptText: "OK"
    visible: true
    onClosed: alert.updater.installError = undefined
}
