pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The footer of a paged grid, as wide as the grid's cells: a spinner while the next page loads,
// a sliver otherwise. The grid loads it by address; its screen binds `loadingMore` through the
// grid's `footerItem`.
Item {
    id: footer
    property bool loadingMore
    readonly property GridView grid: GridView.view as GridView
    width: grid.width - grid.leftMargin - grid.rightMargin
    height: loadingMore ? 2 * VmSpacing.xl + 32 : 1
    Spinner {
        anchors.centerIn: parent
        visible: footer.loadingMore
        width: 32
        height: 32
    }
}
