pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Episodes tab: search, sort and year chips, and the lazily built grid of episode cards,
// loaded page by page as its end comes into view.
Item {
    id: view
    // The app makes the grid's model for this view unless one is given.
    property VelmoraApp app
    property EpisodesViewModel model: app ? app.makeEpisodesViewModel(view) : null

    Component.onCompleted: model.appear()

    // "All Years" (0), then the years that have episodes.
    function yearChoices(years) {
        const choices = [0]
        for (let i = 0; i < years.length; ++i)
            choices.push(years[i])
        return choices
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Column {
            Layout.fillWidth: true
            leftPadding: VmSpacing.xl
            rightPadding: VmSpacing.xl
            topPadding: VmSpacing.md
            bottomPadding: VmSpacing.md
            spacing: VmSpacing.sm

            SearchBar {
                width: parent.width - 2 * VmSpacing.xl
                text: view.model.searchText
                placeholderText: "Search episodes..."
                accessibleName: "Search episodes"
                onEdited: text => view.model.searchText = text
            }

            RowLayout {
                width: parent.width - 2 * VmSpacing.xl
                spacing: VmSpacing.sm
                Repeater {
                    model: 3
                    delegate: FilterChip {
                        required property int index
                        text: view.model.sortLabel(index)
                        selected: view.model.sortOption === index
                        horizontalPadding: 12
                        verticalPadding: 6
                        selectedFill: VmColor.accent
                        selectedText: VmColor.background
                        normalText: VmColor.textSecondary
                        onClicked: view.model.sortOption = index
                    }
                }
                Rectangle {
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 20
                    color: VmColor.border
                }
                ListView {
                    id: yearList
                    Layout.fillWidth: true
                    // Room around the chips for the focus ring.
                    Layout.preferredHeight: 24 + 2 * ringRoom
                    readonly property int ringRoom: 3
                    leftMargin: ringRoom
                    rightMargin: ringRoom
                    orientation: ListView.Horizontal
                    spacing: VmSpacing.xs
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: view.yearChoices(view.model.availableYears)
                    delegate: FilterChip {
                        required property int modelData
                        required property int index
                        y: yearList.ringRoom
                        text: modelData === 0 ? "All Years" : String(modelData)
                        selected: view.model.selectedYear === modelData
                        horizontalPadding: 10
                        verticalPadding: 5
                        selectedFill: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.2)
                        selectedText: VmColor.accent
                        normalText: VmColor.textTertiary
                        outlined: true
                        onClicked: view.model.selectedYear = modelData
                        onActiveFocusChanged: if (activeFocus) yearList.positionViewAtIndex(index, ListView.Contain)
                    }
                }
            }

            Row {
                visible: view.model.showsSummary
                spacing: VmSpacing.sm
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.model.totalCount + " episodes"
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
                RemovableChip {
                    objectName: "yearFilterChip"
                    visible: view.model.selectedYear !== 0
                    text: String(view.model.selectedYear)
                    onRemoved: view.model.selectedYear = 0
                }
                RemovableChip {
                    objectName: "sortFilterChip"
                    visible: view.model.sortOption !== 0
                    text: view.model.sortLabel(view.model.sortOption)
                    onRemoved: view.model.sortOption = 0
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property int state: view.model.displayState

            PageStatus {
                id: episodesStatus
                readonly property bool failed: parent.state === EpisodesViewModel.Failed
                anchors.fill: parent
                loading: parent.state === EpisodesViewModel.Loading
                loadingText: "Loading episodes..."
                showsMessage: episodesStatus.failed || parent.state === EpisodesViewModel.Empty
                symbol: episodesStatus.failed ? "exclamationmark.triangle" : "play.slash"
                message: episodesStatus.failed ? view.model.errorMessage : "No episodes found"
                showsAction: episodesStatus.failed || view.model.hasActiveFilters
                actionText: episodesStatus.failed ? "Retry" : "Clear Filters"
                actionName: ""
                onActionClicked: episodesStatus.failed ? view.model.retry() : view.model.clearFilters()
            }

            GridView {
                id: grid
                objectName: "episodeGrid"
                visible: parent.state === EpisodesViewModel.Grid
                anchors.fill: parent
                clip: true
                leftMargin: VmSpacing.xl
                // Each cell carries the 16-pixel gap on its right, so the last gap is part of the margin.
                rightMargin: VmSpacing.xl - VmSpacing.lg
                topMargin: VmSpacing.xl
                bottomMargin: VmSpacing.xl
                // Adaptive columns: as many as fit at 280 pixels or more, sharing the whole width.
                // Where filling the width and the 350-pixel maximum conflict (two or three columns
                // of a window just too narrow for one more), the columns fill the width.
                readonly property real available: width - leftMargin - rightMargin
                readonly property int columns: Math.max(1, Math.floor(available / (280 + VmSpacing.lg)))
                readonly property real cardWidth: Math.floor(available / columns) - VmSpacing.lg
                cellWidth: cardWidth + VmSpacing.lg
                // Rows are as high as the tallest card can be (a two-line title); each card is as
                // high as its own content.
                cellHeight: tallestCard.implicitHeight + VmSpacing.lg
                cacheBuffer: cellHeight * 2
                model: view.model.episodes
                ScrollBar.vertical: ScrollBar {}

                // Arrow keys move between the cards, Tab moves on past the grid.
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: "Episodes"
                // Entering the grid starts at its current card, or at the first one in view.
                onActiveFocusChanged: gridEntry.enter()
                ListFocusEntry {
                    id: gridEntry
                    view: grid
                    firstInView: Qt.point(grid.cellWidth / 2, Math.max(0, grid.contentY) + grid.cellHeight / 2)
                }

                EpisodeCard {
                    id: tallestCard
                    visible: false
                    width: grid.cardWidth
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
                    required property int rank
                    width: grid.cellWidth
                    height: grid.cellHeight

                    function open() {
                        view.model.selectEpisode(cell.index)
                    }
                    // From the keyboard the menu opens over the card, its first entry chosen.
                    function openMenuFromKeyboard() {
                        menu.link = view.model.episodeLinkAt(cell.index)
                        menu.popup(card, VmSpacing.xl, VmSpacing.xl)
                        menu.currentIndex = 0
                    }

                    EpisodeCard {
                        id: card
                        objectName: "episodeCard"
                        width: grid.cardWidth
                        focus: true
                        Accessible.onPressAction: cell.open()
                        Keys.onSpacePressed: cell.open()
                        Keys.onReturnPressed: cell.open()
                        Keys.onEnterPressed: cell.open()
                        Keys.onMenuPressed: cell.openMenuFromKeyboard()
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                cell.openMenuFromKeyboard()
                                event.accepted = true
                            }
                        }
                        title: cell.title
                        thumbnail: cell.thumbnail
                        progress: cell.progress
                        bandName: cell.bandName
                        guestText: cell.guestText
                        viewCountText: cell.viewCountText
                        likeCountText: cell.likeCountText
                        accessibleText: cell.accessibleText

                        // Made only for the ranked cards of the two ranked orders. Qt 6.4's Loader
                        // makes its item in a context of its own, which a component bound to this
                        // file refuses: the badge has a file of its own.
                        Loader {
                            active: cell.rank > 0
                            x: VmSpacing.sm
                            y: VmSpacing.sm
                            Component.onCompleted: setSource("EpisodeRankBadge.qml", { rank: Qt.binding(() => cell.rank) })
                        }
                        FocusRing {
                            shown: card.activeFocus
                            ownerRadius: VmRadius.md
                        }
                    }
                    MouseArea {
                        anchors.fill: card
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        cursorShape: Qt.PointingHandCursor
                        onClicked: mouse => {
                            if (mouse.button === Qt.RightButton) {
                                grid.currentIndex = cell.index
                                menu.link = view.model.episodeLinkAt(cell.index)
                                menu.popup()
                            } else {
                                cell.open()
                            }
                        }
                    }
                }

                // One menu serves every card, given the card's link as it opens.
                ShareMenu {
                    id: menu
                    objectName: "episodeMenu"
                }

                // The grid makes its footer outside this file's context, which Qt 6.4 refuses for
                // a component bound to this file: the footer has a file of its own.
                footer: Qt.createComponent("GridLoadingFooter.qml", Component.PreferSynchronous, grid)
                Binding {
                    target: grid.footerItem
                    property: "loadingMore"
                    value: view.model.isLoadingMore
                }

                PageSentinel {
                    flickable: grid
                    hasMore: view.model.hasMorePages
                    page: view.model.currentPage
                    reach: grid.cellHeight
                    onReached: if (view.model) view.model.loadMore()
                }
            }
        }
    }
}
