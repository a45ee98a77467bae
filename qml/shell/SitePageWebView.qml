pragma ComponentBehavior: Bound

import QtQuick
import QtWebEngine
import Velmora

// The web view of a site page. Loaded by address once WebViews.prepare() has succeeded. It
// loads its page once and follows links to web pages, on the site or elsewhere; every
// navigation that finishes gets the clean-up script. A link of any other scheme does nothing:
// nothing is handed to the desktop. Nothing passes between the page and the app: no bridge, no
// new windows, no permissions, no downloads, no certificate exceptions.
Item {
    id: root
    required property url url
    required property string cleanupScript

    WebEngineView {
        id: web
        objectName: "sitePageWebView"
        anchors.fill: parent
        Accessible.name: "Site page"
        // The pane's background shows until the page paints.
        backgroundColor: "transparent"
        profile: WebEngineProfile {
            storageName: "SitePages"
            offTheRecord: false
            onDownloadRequested: download => download.cancel()
        }
        settings.javascriptCanOpenWindows: false
        settings.javascriptCanAccessClipboard: false
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.pluginsEnabled: false
        settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

        onNavigationRequested: request => {
            if (!WebViews.mayFollow(request.url, request.isMainFrame))
                request.reject()
        }

        onLoadingChanged: info => {
            if (info.status === WebEngineView.LoadSucceededStatus)
                web.runJavaScript(root.cleanupScript)
        }
        onFeaturePermissionRequested: (origin, feature) => web.grantFeaturePermission(origin, feature, false)
        onCertificateError: error => error.rejectCertificate()
        // A new window opens nothing.
        onNewWindowRequested: {}
        Component.onCompleted: web.url = root.url
    }

    // A page that has not finished after 60 s is stopped; the view shows what it has.
    Timer {
        interval: 60000
        running: web.loading
        onTriggered: web.stop()
    }
}
