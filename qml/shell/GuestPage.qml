import QtQuick
import Velmora

// The guest page of the detail area, which loads it by address and hands it the content view,
// `shell`, whose navigation state it follows.
Loader {
    id: guestLoader
    required property ContentView shell
    // One page for every guest slug: a co-guest reaches the page already shown.
    Component.onCompleted: setSource("GuestDetailView.qml",
                                     { app: guestLoader.shell.app, guestSlug: guestLoader.shell.content.selectedGuestSlug })
    onLoaded: guestLoader.shell.focusFirstControl(guestLoader)
    Binding {
        target: guestLoader.item
        property: "guestSlug"
        value: guestLoader.shell.content.selectedGuestSlug
        when: guestLoader.item !== null && guestLoader.shell.content.route === ContentViewModel.Guest
    }
}
