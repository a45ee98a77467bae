pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The search results' header: the featured band and the episodes, then the topics' heading.
// Made by the results list, which loads it by address; it reads the screen, and the list's
// own state, through the list it sits in.
Column {
    id: column
    readonly property SearchResultList results: ListView.view as SearchResultList
    readonly property SearchViewModel screen: results.screen
    width: column.results.columnWidth
    onHeightChanged: {
        if (!column.results.keepsTop)
            return
        // The top, unless the keyboard is further down.
        column.results.positionViewAtBeginning()
        column.results.focusKeeper.revealFocus()
    }
    topPadding: VmSpacing.xl
    bottomPadding: column.screen.showsTopics ? VmSpacing.md : 0
    spacing: VmSpacing.xxl

    HoverLift {
        id: bandCard
        objectName: "featuredBandCard"
        visible: column.screen.hasFeaturedBand
        width: column.width
        height: bandBox.height
        liftScale: 1.025
        glowEnabled: true
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "Featured Band: " + column.screen.bandName
        Accessible.onPressAction: column.screen.selectBand()
        Keys.onReturnPressed: column.screen.selectBand()
        Keys.onEnterPressed: column.screen.selectBand()
        Keys.onSpacePressed: column.screen.selectBand()

        Rectangle {
            id: bandBox
            width: bandCard.width
            height: bandRow.implicitHeight + 2 * VmSpacing.md
            radius: VmRadius.md
            color: VmColor.surface
            RowLayout {
                id: bandRow
                anchors.fill: parent
                anchors.margins: VmSpacing.md
                spacing: VmSpacing.md
                Rectangle {
                    visible: column.screen.hasBandImage
                    Layout.preferredWidth: 120
                    Layout.preferredHeight: 70
                    radius: VmRadius.sm
                    color: VmColor.border
                    clip: true
                    Image {
                        anchors.fill: parent
                        source: column.screen.bandImageUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }
                Column {
                    id: bandText
                    Layout.fillWidth: true
                    spacing: VmSpacing.xs
                    Label { text: "Featured Band"; font: VmFont.caption; color: VmColor.accent }
                    Label {
                        // A long name ends in an ellipsis; the chevron stays in the card.
                        width: Math.min(implicitWidth, bandText.width)
                        text: column.screen.bandName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: VmFont.headline
                        color: VmColor.textPrimary
                    }
                    Row {
                        spacing: VmSpacing.sm
                        Label {
                            visible: text !== ""
                            text: column.screen.bandGenre
                            textFormat: Text.PlainText
                            font: VmFont.caption
                            color: VmColor.textTertiary
                        }
                        Label {
                            text: column.screen.bandEpisodesText
                            font: VmFont.caption
                            color: VmColor.textTertiary
                        }
                    }
                }
                SymbolImage {
                    symbol: "chevron.right"
                    color: VmColor.textTertiary
                    size: 14
                }
            }
        }
        FocusRing {
            shown: bandCard.activeFocus
            ownerRadius: VmRadius.md
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: column.screen.selectBand()
        }
    }

    Column {
        visible: column.screen.showsEpisodes
        width: column.width
        spacing: VmSpacing.md
        Label {
            objectName: "episodesHeading"
            text: "Episodes (" + column.screen.episodeCount + ")"
            font: VmFont.headline
            color: VmColor.textSecondary
        }
        // The grid's last row carries a gap below it that the section leaves out.
        Item {
            width: column.width
            height: Math.max(0, episodeGrid.height - episodeGrid.gap)
            LazyGrid {
                id: episodeGrid
                objectName: "searchEpisodeGrid"
                flickable: column.results
                // Adaptive columns of 240 to 400 pixels, centred; every cell carries
                // the gap on its right and below it.
                readonly property int gap: VmSpacing.lg
                readonly property int fitting: Math.max(1, Math.floor((column.width + gap) / (240 + gap)))
                readonly property real cardWidth: Math.min(400, (column.width - (fitting - 1) * gap) / fitting)
                x: (column.width - fitting * cellWidth + gap) / 2
                width: fitting * cellWidth
                cellWidth: cardWidth + gap
                // Rows are as high as the tallest card can be (a two-line title).
                cellHeight: tallestCard.implicitHeight + gap
                model: column.screen.episodes
                Accessible.name: "Episodes"

                EpisodeCard {
                    id: tallestCard
                    visible: false
                    width: episodeGrid.cardWidth
                    title: "\n"
                }

                delegate: FocusScope {
                    id: cell
                    required property int index
                    required property string title
                    required property url thumbnail
                    required property real progress
                    required property string bandName
                    required property string guestText
                    required property string viewCountText
                    required property string likeCountText
                    required property string accessibleText
                    width: episodeGrid.cellWidth
                    height: episodeGrid.cellHeight

                    function open() {
                        episodeGrid.currentIndex = cell.index
                        column.screen.selectEpisode(cell.index)
                    }

                    EpisodeCard {
                        id: card
                        objectName: "searchEpisodeCard"
                        width: episodeGrid.cardWidth
                        focus: true
                        title: cell.title
                        thumbnail: cell.thumbnail
                        progress: cell.progress
                        bandName: cell.bandName
                        guestText: cell.guestText
                        viewCountText: cell.viewCountText
                        likeCountText: cell.likeCountText
                        accessibleText: cell.accessibleText
                        Accessible.onPressAction: cell.open()
                        Keys.onReturnPressed: cell.open()
                        Keys.onEnterPressed: cell.open()
                        Keys.onSpacePressed: cell.open()
                        FocusRing {
                            shown: card.activeFocus
                            ownerRadius: VmRadius.md
                        }
                    }
                    MouseArea {
                        anchors.fill: card
                        cursorShape: Qt.PointingHandCursor
                        onClicked: cell.open()
                    }
                }
            }
        }
    }

    Label {
        objectName: "topicsHeading"
        visible: column.screen.showsTopics
        text: "Vaza Var Topics (" + column.screen.topicCount + ")"
        font: VmFont.headline
        color: VmColor.textSecondary
    }
}
