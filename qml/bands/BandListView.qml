pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Bands tab: search, sort chips, genre and era menus, and the lazily built grid of band
// tiles, loaded page by page as its end comes into view.
Item {
    id: view
    // The app makes the directory's model for this view unless one is given.
    property VelmoraApp app
    property BandListViewModel model: app ? app.makeBandListViewModel(view) : null

    Component.onCompleted: model.appear()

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
                placeholderText: "Search bands..."
                accessibleName: "Search bands"
                onEdited: text => view.model.searchText = text
            }

            RowLayout {
                width: parent.width - 2 * VmSpacing.xl
                spacing: VmSpacing.sm
                Repeater {
                    model: 3
                    delegate: FilterChip {
                        required property int index
                        objectName: "sortChip"
                        text: view.model.sortLabel(index)
                        selected: view.model.sortOption === index
                        leftPadding: VmSpacing.md
                        rightPadding: VmSpacing.md
                        topPadding: VmSpacing.xs + 2
                        bottomPadding: VmSpacing.xs + 2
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
                ChoiceMenu {
                    objectName: "genreMenu"
                    title: "Genre"
                    noneText: "All Genres"
                    choices: view.model.genres
                    chosen: view.model.selectedGenre
                    onChose: choice => view.model.selectedGenre = choice
                }
                ChoiceMenu {
                    objectName: "eraMenu"
                    title: "Era"
                    noneText: "All Decades"
                    choices: view.model.decades
                    chosen: view.model.selectedEra
                    onChose: choice => view.model.selectedEra = choice
                }
                Item { Layout.fillWidth: true }
            }

            Row {
                objectName: "resultRow"
                visible: view.model.showsSummary
                spacing: VmSpacing.sm
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.model.totalCountText
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
                RemovableChip {
                    objectName: "genreFilterChip"
                    visible: view.model.selectedGenre !== ""
                    text: view.model.selectedGenre
                    onRemoved: view.model.selectedGenre = ""
                }
                RemovableChip {
                    objectName: "eraFilterChip"
                    visible: view.model.selectedEra !== ""
                    text: view.model.selectedEra
                    onRemoved: view.model.selectedEra = ""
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
                id: bandsStatus
                readonly property bool failed: parent.state === BandListViewModel.Failed
                anchors.fill: parent
                loading: parent.state === BandListViewModel.Loading
                loadingText: "Loading bands..."
                showsMessage: bandsStatus.failed || parent.state === BandListViewModel.Empty
                symbol: bandsStatus.failed ? "exclamationmark.triangle" : "music.mic"
                message: bandsStatus.failed ? view.model.errorMessage : "No bands found"
                showsAction: bandsStatus.failed || view.model.hasActiveFilters
                actionText: bandsStatus.failed ? "Retry" : "Clear Filters"
                actionName: bandsStatus.failed ? "retryButton" : "clearFiltersButton"
                onActionClicked: bandsStatus.failed ? view.model.retry() : view.model.clearFilters()
            }

            GridView {
                id: grid
                objectName: "bandGrid"
                visible: parent.state === BandListViewModel.Grid
                anchors.fill: parent
                clip: true
                leftMargin: VmSpacing.xl
                rightMargin: VmSpacing.xl - VmSpacing.lg
                topMargin: VmSpacing.xl
                bottomMargin: VmSpacing.xl
                // Adaptive columns: as many as fit at 240 pixels or more; a tile is at most 320
                // pixels wide, centred in its cell.
                readonly property real available: width - leftMargin - rightMargin
                readonly property int columns: Math.max(1, Math.floor(available / (240 + VmSpacing.lg)))
                readonly property real cardWidth: Math.min(320, Math.floor(available / columns) - VmSpacing.lg)
                cellWidth: Math.floor(available / columns)
                cellHeight: sizing.implicitHeight + VmSpacing.lg
                cacheBuffer: cellHeight * 2
                model: view.model.bands
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: "Bands"
                onActiveFocusChanged: gridEntry.enter()
                ListFocusEntry {
                    id: gridEntry
                    view: grid
                    firstInView: Qt.point(grid.cellWidth / 2, Math.max(0, grid.contentY) + grid.cellHeight / 2)
                }

                BandCard {
                    id: sizing
                    visible: false
                    width: grid.cardWidth
                }

                delegate: FocusScope {
                    id: cell
                    required property int index
                    required property string name
                    required property string genre
                    required property bool hasGenre
                    required property string episodeCount
                    required property url imageURL
                    required property string accessibleText
                    width: grid.cellWidth
                    height: grid.cellHeight

                    function open() {
                        view.model.selectBand(cell.index)
                    }
                    function openMenuFromKeyboard() {
                        menu.popup(card, VmSpacing.xl, VmSpacing.xl)
                        menu.currentIndex = 0
                    }

                    BandCard {
                        id: card
                        objectName: "bandCard"
                        x: Math.floor((grid.cellWidth - VmSpacing.lg - width) / 2)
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
                        name: cell.name
                        genre: cell.genre
                        hasGenre: cell.hasGenre
                        episodeCount: cell.episodeCount
                        imageURL: cell.imageURL
                        accessibleText: cell.accessibleText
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
                                menu.popup()
                            } else {
                                cell.open()
                            }
                        }
                    }
                    ShareMenu {
                        id: menu
                        objectName: "bandMenu"
                        link: view.model.bandLinkAt(cell.index)
                    }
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
