import QtQuick
import Velmora

// A member's profile in the detail area, which loads it by address and hands it the content
// view, `shell`, whose navigation state it follows.
Loader {
    id: memberLoader
    required property ContentView shell
    // A new profile for another member. Loaded by address, so the start-up does not
    // compile it.
    property string shownUID
    function show() {
        if (memberLoader.shell.content.route !== ContentViewModel.UserProfile || memberLoader.shell.content.selectedUserUID === shownUID)
            return
        shownUID = memberLoader.shell.content.selectedUserUID
        setSource("UserProfileView.qml", { app: memberLoader.shell.app })
    }
    Connections {
        target: memberLoader.shell.content
        function onRouteChanged() { memberLoader.show() }
    }
    Component.onCompleted: show()
    onLoaded: memberLoader.shell.focusFirstControl(memberLoader)
}
