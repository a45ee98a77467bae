import QtQuick
import Velmora

// The band page of the detail area, which loads it by address and hands it the content view,
// `shell`, whose navigation state it follows.
Loader {
    id: bandLoader
    required property ContentView shell
    // One page for every band slug: a related band reaches the page already shown.
    Component.onCompleted: setSource("BandDetailView.qml",
                                     { app: bandLoader.shell.app, bandSlug: bandLoader.shell.content.selectedBandSlug })
    onLoaded: bandLoader.shell.focusFirstControl(bandLoader)
    Binding {
        target: bandLoader.item
        property: "bandSlug"
        value: bandLoader.shell.content.selectedBandSlug
        when: bandLoader.item !== null && bandLoader.shell.content.route === ContentViewModel.Band
    }
}
