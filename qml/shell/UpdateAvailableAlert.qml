import QtQuick
import Velmora

// Offers the update the checker found: installing restarts the app, "Later" puts it off.
AlertDialog {
    id: alert
    required property UpdateChecker updater

    objectName: "updateAvailableAlert"
    title: "Update Available"
    message: "Velmora " + alert.updater.availableVersion
             + " is available. The app will restart to apply the update."
    acceptText: "Install Now"
    rejectText: "Later"
    visible: true
    onAccepted: {
        alert.updater.updateAvailable = false
        alert.updater.startInstallUpdate()
    }
    onRejected: alert.updater.dismissUpdate()
}
