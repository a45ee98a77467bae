import QtQuick
import Velmora

// The detail area's page for an item whose screen is not here yet. The detail area loads it by
// address and hands it the content view, `shell`, whose navigation state it follows.
PlaceholderPage {
    id: page
    required property ContentView shell
    readonly property int route: page.shell.content.route
    title: route === ContentViewModel.UserProfile ? page.shell.content.selectedUserUID
         : route === ContentViewModel.Band ? page.shell.content.selectedBandSlug
         : page.shell.content.selectedGuestSlug
    subtitle: route === ContentViewModel.UserProfile ? "Member"
            : route === ContentViewModel.Band ? "Band" : "Guest"
    showBack: true
    onBack: {
        switch (route) {
        case ContentViewModel.UserProfile: page.shell.content.closeUser(); break
        case ContentViewModel.Band: page.shell.content.closeBand(); break
        default: page.shell.content.closeGuest()
        }
    }
}
