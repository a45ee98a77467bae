pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

ApplicationWindow {
    id: window
    objectName: "main"

    required property VelmoraApp app
    readonly property UpdateChecker updater: app.updateChecker

    // The episode page names the window after its episode.
    title: app.content.route === ContentViewModel.Player ? app.content.selectedVideoTitle : "Velmora"
    width: 1440
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
    color: VmColor.background

    // The Basic controls draw with these roles. Set once here from the tokens, they reach every
    // control and popup in the window (menus, tool tips, sheets, fields), so none comes up in
    // the style's light colours.
    palette {
        window: VmColor.surface
        windowText: VmColor.textPrimary
        base: VmColor.surface
        alternateBase: VmColor.background
        text: VmColor.textPrimary
        placeholderText: VmColor.textTertiary
        button: VmColor.hoverHighlight
        buttonText: VmColor.textPrimary
        brightText: VmColor.background
        light: VmColor.hoverHighlight
        midlight: VmColor.border
        mid: VmColor.textTertiary
        dark: VmColor.textTertiary
        shadow: "black"
        highlight: VmColor.accent
        highlightedText: VmColor.background
        link: VmColor.accent
        toolTipBase: VmColor.surface
        toolTipText: VmColor.textPrimary
        disabled {
            windowText: VmColor.textTertiary
            buttonText: VmColor.textTertiary
            text: VmColor.textTertiary
        }
    }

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

    // The sidebar and detail area are made before the window, while the graphics driver loads
    // (see main.cpp), and placed in it here.
    required property ContentView content
    Component.onCompleted: {
        content.parent = window.contentItem
        content.anchors.fill = window.contentItem
    }

    // The overlay, the sheet and the alerts are made when they first show, not with the window.
    // Each is loaded by address, with what it reads handed over as it loads: a component
    // declared here would be bound to this file, and Qt 6.4's Loader cannot make one.
    Loader {
        anchors.fill: parent
        z: 100
        active: window.updater.updatePhase !== 0
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active && !item)
                setSource("UpdateProgressOverlay.qml", { phase: Qt.binding(() => window.updater.updatePhase) })
        }
    }

    // Loaded by address, so the start-up does not compile the sheet.
    Loader {
        id: settingsSheet
        readonly property bool shown: window.app.showSettings
        onShownChanged: {
            if (shown)
                setSource("SettingsSheet.qml", { app: window.app, visible: true })
            else
                source = ""
        }
        Connections {
            target: settingsSheet.item
            ignoreUnknownSignals: true
            function onClosed() { window.app.showSettings = false }
        }
    }

    Loader {
        active: window.updater.updateAvailable
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active && !item)
                setSource("UpdateAvailableAlert.qml", { updater: window.updater })
        }
    }

    Loader {
        active: window.updater.installError !== undefined
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active && !item)
                setSource("UpdateFailedAlert.qml", { updater: window.updater })
        }
    }
}
