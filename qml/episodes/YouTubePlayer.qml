pragma ComponentBehavior: Bound

import QtQuick
import QtWebEngine
import Velmora

// One episode's video: a web view showing the generated embed page. Loaded by address once
// WebViews.prepare() has succeeded, so a run that never opens an episode never loads the
// engine. Nothing passes between the page and the app, and the view shows that page alone: the
// page cannot replace itself, a web link clicked in it opens in the browser, and nothing is
// handed to the desktop for any other scheme.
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
            onDownloadRequested: download => download.cancel()
        }
        settings.playbackRequiresUserGesture: false
        settings.localContentCanAccessFileUrls: false
        settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

        // Only the app loads the page itself (a typed navigation), and the platform's player
        // loads its frames inside it; the page replaces nothing. A link followed in it opens
        // in the browser instead, when the member has just pressed on the player: a script
        // leaving the page reads as a link too, and opens nothing.
        onNavigationRequested: request => {
            if (request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation) {
                request.reject()
                if (recentPress.running) {
                    recentPress.stop()
                    LinkOpener.openAddress(request.url)
                }
                return
            }
            const allowed = request.isMainFrame
                ? request.navigationType === WebEngineNavigationRequest.TypedNavigation
                : WebViews.mayFollow(request.url, false)
            if (!allowed)
                request.reject()
        }
        // A new window opens nothing.
        onNewWindowRequested: {}
        onFeaturePermissionRequested: (origin, feature) => web.grantFeaturePermission(origin, feature, false)
        // Tab would go into the page and never come out: the view is passed by, so the
        // keyboard stays on the app's own controls.
        activeFocusOnTab: false
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].activeFocusOnTab = false
        }
    }

    // The member's presses on the page, watched without being taken from it. One lets a link
    // through for as long as a browser lets a page act on a click.
    Timer {
        id: recentPress
        interval: 5000
    }
    Item {
        anchors.fill: web
        PointHandler {
            acceptedButtons: Qt.AllButtons
            onActiveChanged: recentPress.restart()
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
