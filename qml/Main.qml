import QtQuick
import QtQuick.Controls.Basic
import Velmora

ApplicationWindow {
    id: window
    objectName: "main"

    required property VelmoraApp app
    readonly property UpdateChecker updater: app.updateChecker

    title: "Velmora"
    width: 1440
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
    color: VmColor.background

    Binding {
        target: VmAnimation
        property: "reduceMotion"
        value: window.app.settings.reduceMotion
    }

    menuBar: MainMenuBar {
        app: window.app
    }

    MainShortcuts {
        app: window.app
    }

    ContentView {
        anchors.fill: parent
        app: window.app
    }

    UpdateProgressOverlay {
        anchors.fill: parent
        phase: window.updater.updatePhase
    }

    SettingsSheet {
        app: window.app
        visible: window.app.showSettings
        onClosed: window.app.showSettings = false
    }

    AlertDialog {
        objectName: "updateAvailableAlert"
        title: "Update Available"
        message: "Velmora " + window.updater.availableVersion
                 + " is available. The app will restart to apply the update."
        acceptText: "Install Now"
        rejectText: "Later"
        visible: window.updater.updateAvailable
        onAccepted: {
            window.updater.updateAvailable = false
            window.updater.startInstallUpdate()
        }
        onRejected: window.updater.dismissUpdate()
    }

    AlertDialog {
        objectName: "updateFailedAlert"
        title: "Update Failed"
        message: window.updater.installError === undefined ? "" : String(window.updater.installError)
        acceptText: "OK"
        visible: window.updater.installError !== undefined
        onClosed: window.updater.installError = undefined
    }
}
