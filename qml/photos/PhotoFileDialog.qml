pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T

// The file dialog for photos: JPEG, PNG and HEIC files, one or (with `multiple`) several, handed
// over by `picked` in the order the member picked them. The panel is made when first opened and
// loaded by address, so a QML module it needs that cannot load fails only that load, never the
// screen that holds it: the member is told instead, and what they entered stays as it was.
Item {
    id: dialog

    // What the files are for; the panel's heading.
    property string title
    property bool multiple: false

    signal picked(var files)

    function open() {
        if (panelLoader.status === Loader.Null)
            panelLoader.setSource("PhotoFilePanel.qml", { title: dialog.title, multiple: dialog.multiple })
        if (panelLoader.status === Loader.Ready && panelLoader.item)
            (panelLoader.item as T.Popup).open()
        else
            failedAlert.active = true
    }

    Loader {
        id: panelLoader
    }
    Binding {
        target: panelLoader.item
        when: panelLoader.status === Loader.Ready
        property: "title"
        value: dialog.title
    }
    Connections {
        target: panelLoader.item
        ignoreUnknownSignals: true
        function onChosen(files) { dialog.picked(files) }
    }

    // The alert is made when it first shows, not with the screen, and loaded by address like the
    // panel: a component declared here would be bound to this file, and Qt 6.4's Loader cannot
    // make one.
    Loader {
        id: failedAlert
        active: false
        source: "PhotoDialogFailedAlert.qml"
    }
    Connections {
        target: failedAlert.item
        ignoreUnknownSignals: true
        function onClosed() { failedAlert.active = false }
    }
}
