pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// A page of the site in the window: "Back to Home", the title and "Open in Browser" over a web
// view of the page. The web view is made once, when the screen is first shown, and loads the
// page once; the page address is fixed, whatever the view navigates to.
Rectangle {
    id: screen
    property VelmoraApp app
    property string title
    // Joined to the site base URL unchanged ("/concerts").
    property string path
    signal back()

    // The app makes the page's model for this screen unless one is given.
    property SitePageModel page: app ? app.makeSitePageModel(path, screen) : null
    color: VmColor.background

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.lg
            Layout.rightMargin: VmSpacing.lg
            Layout.topMargin: VmSpacing.sm
            Layout.bottomMargin: VmSpacing.sm
            PlainButton {
                id: backButton
                objectName: "backToHomeButton"
                text: "Back to Home"
                onClicked: screen.back()
                contentItem: Row {
                    spacing: VmSpacing.xs
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "chevron.left"
                        color: VmColor.accent
                        size: 12
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: backButton.text
                        font: VmFont.bodyMedium
                        color: VmColor.accent
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Label {
                text: screen.title
                font: VmFont.headline
                color: VmColor.textPrimary
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "openInBrowserButton"
                text: "Open in Browser"
                symbol: "arrow.up.right.square"
                symbolSize: 13
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: LinkOpener.open(screen.page.pageLink)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        // Empty when the engine cannot load or the site base forms no page address.
        Loader {
            id: webLoader
            objectName: "sitePageLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Component.onCompleted: {
                if (screen.page && String(screen.page.pageURL) !== "" && WebViews.prepare())
                    setSource("SitePageWebView.qml",
                              { url: screen.page.pageURL, cleanupScript: screen.page.cleanupScript })
            }
        }
    }
}
