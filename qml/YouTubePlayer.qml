import QtQuick
import QtWebEngine
import Velmora

// One episode's video: a web view showing the generated embed page. Loaded by address once
// WebViews.prepare() has succeeded, so a run that never opens an episode never loads the
// engine. Nothing passes between the page and the app.
Item {
    id: player
    required property string videoId
    required property url embedBaseURL
    required property url siteBaseURL

    YouTubePlayerCoordinator {
        id: coordinator
        embedBaseURL: player.embedBaseURL
        siteBaseURL: player.siteBaseURL
        onLoadRequested: (html, baseURL) => web.loadHtml(html, baseURL)
    }

    WebEngineView {
        id: web
        objectName: "playerWebView"
        anchors.fill: parent
        Accessible.name: "Episode video"
        // The page's own background shows until the embed page paints.
        backgroundColor: "transparent"
        profile: WebEngineProfile {
            storageName: "Player"
            offTheRecord: false
        }
        settings.playbackRequiresUserGesture: false
        // Tab would go into the page and never come out: the view is passed by, so the
        // keyboard stays on the app's own controls.
        activeFocusOnTab: false
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].activeFocusOnTab = false
        }
    }

    // The first update comes once every address is set.
    property bool completed: false
    onVideoIdChanged: if (completed) coordinator.update(videoId)
    Component.onCompleted: {
        completed = true
        coordinator.update(videoId)
    }
}
