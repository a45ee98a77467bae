pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A titled grid of cards: as many columns as fit at the minimum width, sharing the rest.
// Only the cards in or near the page's view are made; each row is as high as the tallest
// card can be, which a hidden card made from `tallestCard` measures.
Column {
    id: section
    property string title
    property var items: []
    property real minimumColumnWidth
    property var tallestCard: ({})
    property Component card
    property Item measure: null
    // The page that scrolls the grid, and the width its columns share.
    property Flickable flickable
    property real gridWidth
    readonly property int columns: Math.max(1, Math.floor((gridWidth + VmSpacing.md) / (minimumColumnWidth + VmSpacing.md)))
    readonly property real cellWidth: (gridWidth - (columns - 1) * VmSpacing.md) / columns
    // Made anew when the sample changes: a hidden card does not lay itself out again.
    function remeasure() {
        const old = measure
        measure = card.createObject(section, { modelData: tallestCard, index: -1, visible: false })
        if (old)
            old.destroy()
    }
    onTallestCardChanged: if (measure) remeasure()
    Component.onCompleted: remeasure()
    visible: items.length > 0
    width: parent ? parent.width : 0
    leftPadding: VmSpacing.xl
    rightPadding: VmSpacing.xl
    topPadding: VmSpacing.md
    // The grid's last row carries the gap below the section.
    bottomPadding: 0
    spacing: VmSpacing.md
    Label {
        text: section.title
        font: VmFont.headline
        color: VmColor.textSecondary
        Accessible.role: Accessible.Heading
    }
    // Each cell carries the gap on its right and below it.
    LazyGrid {
        flickable: section.flickable
        width: section.gridWidth + VmSpacing.md
        cellWidth: section.cellWidth + VmSpacing.md
        cellHeight: (section.measure ? section.measure.height : 0) + VmSpacing.md
        model: section.items
        delegate: section.card
        Accessible.name: section.title
    }
}
