pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The topic list's footer: a spinner while the next page loads, "No topics found" for a list
// loaded empty, a sliver otherwise. The list loads it by address; its screen binds `loadingMore`
// and `loading` through the list's `footerItem`.
Item {
    id: footer
    property bool loadingMore
    property bool loading
    readonly property ListView list: ListView.view as ListView
    readonly property bool empty: list.count === 0 && !loading
    width: list.width - list.leftMargin - list.rightMargin
    height: loadingMore ? 2 * VmSpacing.xl + 32
          : empty ? emptyView.implicitHeight + VmSpacing.xxxl
          : 1
    Spinner {
        anchors.centerIn: parent
        visible: footer.loadingMore
        width: 32
        height: 32
    }
    Column {
        id: emptyView
        objectName: "noTopicsView"
        visible: footer.empty
        anchors.horizontalCenter: parent.horizontalCenter
        y: VmSpacing.xxxl
        spacing: VmSpacing.md
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "tray"
            color: VmColor.textTertiary
            size: 32
        }
        Label {
            text: "No topics found"
            font: VmFont.body
            color: VmColor.textSecondary
        }
    }
}
