pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import QtWebEngine

// The browser sign-in window of BrowserWebAuthSession.
Window {
    id: root
    objectName: "webAuthWindow"

    required property QtObject session
    required property url startUrl

    title: "Sign In"
    width: 520
    height: 720
    color: "#ffffff"

    WebEngineView {
        id: view
        objectName: "webAuthView"
        anchors.fill: parent
        url: root.startUrl
        profile: WebEngineProfile {
            storageName: "SignIn"
            offTheRecord: false
        }
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.javascriptCanAccessClipboard: false
        settings.javascriptCanOpenWindows: false
        settings.pluginsEnabled: false

        onNavigationRequested: request => {
            if (!root.session.allowNavigation(request.url, request.isMainFrame))
                request.reject()
        }
        // Pop-ups stay in this window, under the same navigation rules.
        onNewWindowRequested: request => {
            if (root.session.allowNavigation(request.requestedUrl, true))
                view.url = request.requestedUrl
        }
    }
}
