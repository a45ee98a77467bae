import QtQuick
import Velmora

// The episode page of the detail area, which loads it by address and hands it the content
// view, `shell`, whose navigation state it follows.
Loader {
    id: playerLoader
    required property ContentView shell
    // A new page for another episode; choosing the episode shown keeps its page. Loaded
    // by address, so the start-up does not compile it.
    property string shownId
    function show() {
        if (playerLoader.shell.content.route !== ContentViewModel.Player || playerLoader.shell.content.selectedVideoId === shownId)
            return
        shownId = playerLoader.shell.content.selectedVideoId
        setSource("PlayerView.qml", { app: playerLoader.shell.app })
    }
    Connections {
        target: playerLoader.shell.content
        function onRouteChanged() { playerLoader.show() }
    }
    Component.onCompleted: show()
    onLoaded: playerLoader.shell.focusFirstControl(playerLoader)
}
