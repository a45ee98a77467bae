pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The episodes of a band or guest page: "Episodes (n)" over a grid of the first
// `collapsedCount`, or of all once expanded (all at once when it is negative). Only the shown
// cards near the page's view are built. A new band starts collapsed.
Column {
    id: section
    // The page that scrolls the section.
    required property Flickable flickable
    property var episodes: []
    property real bandId
    property bool expanded: false
    property int collapsedCount: 4
    signal selected(int index)

    readonly property int shownCount: expanded || collapsedCount < 0 ? episodes.length
                                                                      : Math.min(collapsedCount, episodes.length)
    onBandIdChanged: expanded = false

    spacing: VmSpacing.md

    Label {
        x: VmSpacing.xl
        text: "Episodes (" + section.episodes.length + ")"
        font: VmFont.headline
        color: VmColor.textPrimary
    }

    // The grid's last row carries a gap below it that the section leaves out.
    Item {
        width: section.width
        height: Math.max(0, grid.height - VmSpacing.lg)
        LazyGrid {
            id: grid
            objectName: "episodeGrid"
            flickable: section.flickable
            // Adaptive columns of 280 to 350 pixels, centred; every cell carries the gap on its
            // right and below it.
            readonly property real available: section.width - 2 * VmSpacing.xl
            readonly property int columns: Math.max(1, Math.floor((available + VmSpacing.lg) / (280 + VmSpacing.lg)))
            readonly property real cardWidth: Math.min(350, (available - (columns - 1) * VmSpacing.lg) / columns)
            x: VmSpacing.xl + (available - columns * cellWidth + VmSpacing.lg) / 2
            width: columns * cellWidth
            cellWidth: cardWidth + VmSpacing.lg
            // Rows are as high as the tallest card can be: a 4:3 picture and a two-line title.
            cellHeight: tallestCard.implicitHeight + VmSpacing.lg
            model: section.episodes.slice(0, section.shownCount)
            Accessible.name: "Episodes"

            Tile {
                id: tallestCard
                visible: false
                modelData: ({ title: "\n", thumbnailURL: "", viewsText: "", firesText: "" })
                index: -1
            }

            delegate: Tile {
                objectName: "episodeTile"
            }
        }
    }

    // One episode's card. Its picture keeps the picture's own shape, at most 4:3.
    component Tile: HoverLift {
        id: card
        required property var modelData
        required property int index
        liftScale: 1.025
        width: grid.cardWidth
        implicitHeight: cardBody.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: modelData.title
        Accessible.onPressAction: section.selected(card.index)
        Keys.onReturnPressed: section.selected(card.index)
        Keys.onSpacePressed: section.selected(card.index)
        Rectangle {
            id: cardBody
            width: card.width
            implicitHeight: cardColumn.implicitHeight
            radius: VmRadius.md
            color: VmColor.surface
            clip: true
            Column {
                id: cardColumn
                width: parent.width
                Item {
                    width: parent.width
                    height: thumb.status === Image.Ready && thumb.implicitWidth > 0
                            ? Math.min(width * 3 / 4, width * thumb.implicitHeight / thumb.implicitWidth)
                            : width * 3 / 4
                    Rectangle {
                        anchors.fill: parent
                        color: VmColor.border
                        visible: thumb.status !== Image.Ready
                        SymbolImage {
                            anchors.centerIn: parent
                            visible: thumb.status !== Image.Loading
                            symbol: "photo"
                            color: VmColor.textTertiary
                            size: 24
                        }
                        Spinner {
                            anchors.centerIn: parent
                            visible: thumb.status === Image.Loading
                            width: 16
                            height: 16
                        }
                    }
                    Image {
                        id: thumb
                        anchors.fill: parent
                        source: card.modelData.thumbnailURL
                        asynchronous: true
                        fillMode: Image.PreserveAspectFit
                        sourceSize.width: width
                    }
                }
                Column {
                    width: parent.width
                    padding: VmSpacing.md
                    spacing: VmSpacing.xs
                    Label {
                        width: parent.width - 2 * VmSpacing.md
                        text: card.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: VmFont.bodyMedium
                        color: VmColor.textPrimary
                    }
                    Row {
                        spacing: VmSpacing.md
                        Stat { symbol: "eye"; text: card.modelData.viewsText }
                        Stat { symbol: "flame"; text: card.modelData.firesText }
                    }
                }
            }
        }
        FocusRing {
            shown: card.activeFocus
            ownerRadius: VmRadius.md
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                grid.currentIndex = card.index
                section.selected(card.index)
            }
        }
    }

    PlainButton {
        id: toggle
        objectName: "episodesToggle"
        visible: section.collapsedCount >= 0 && section.episodes.length > section.collapsedCount
        width: section.width
        topPadding: VmSpacing.sm
        text: section.expanded ? "Show less" : "See more..."
        onClicked: section.expanded = !section.expanded
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            text: toggle.text
            font: VmFont.caption
            color: VmColor.accent
        }
    }
}
