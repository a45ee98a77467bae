import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Search tab: the query field, the result tabs and the sort and date pickers, then the
// searching, prompt, error, no-results or results state.
Item {
    id: view
    // The app makes the screen's model for this view unless one is given.
    property VelmoraApp app
    property SearchViewModel model: app ? app.makeSearchViewModel(view) : null

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchBar {
            id: searchBar
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.topMargin: VmSpacing.xl
            Layout.bottomMargin: VmSpacing.sm
            text: view.model.query
            placeholderText: "Search episodes, topics, comments..."
            accessibleName: "Search"
            onEdited: text => view.model.query = text
            onCleared: view.model.clear()
            onAccepted: view.model.submit()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.bottomMargin: VmSpacing.sm
            spacing: VmSpacing.lg

            Row {
                spacing: VmSpacing.xs
                Repeater {
                    model: view.model.tabLabels
                    // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
                    // qmllint disable unqualified
                    delegate: FilterChip {
                        required property int index
                        required property string modelData
                        objectName: "searchTab"
                        text: modelData
                        Accessible.name: modelData
                        selected: view.model.searchTab === index
                        horizontalPadding: VmSpacing.sm + 2
                        verticalPadding: VmSpacing.xs + 1
                        selectedFill: VmColor.accent
                        selectedText: VmColor.background
                        normalText: VmColor.textSecondary
                        onClicked: view.model.searchTab = index
                    }
                    // qmllint enable unqualified
                }
            }
            Item { Layout.fillWidth: true }
            ChoiceMenu {
                objectName: "sortMenu"
                Layout.preferredWidth: 130
                title: "Sort"
                noneText: view.model.sortLabels[0]
                choices: view.model.sortChoices
                chosen: view.model.sortOption === 0 ? "" : view.model.sortLabels[view.model.sortOption]
                onChose: choice => view.model.sortOption = Math.max(0, view.model.sortLabels.indexOf(choice))
            }
            ChoiceMenu {
                objectName: "dateMenu"
                Layout.preferredWidth: 120
                title: "Date"
                noneText: view.model.dateRangeLabels[0]
                choices: view.model.dateRangeChoices
                chosen: view.model.dateRange === 0 ? "" : view.model.dateRangeLabels[view.model.dateRange]
                onChose: choice => view.model.dateRange = Math.max(0, view.model.dateRangeLabels.indexOf(choice))
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        Item {
            id: area
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property int state: view.model.displayState

            PageStatus {
                anchors.fill: parent
                loading: area.state === SearchViewModel.Searching
                loadingText: "Searching..."
                messageColumnName: "searchMessage"
                messageName: "searchMessageText"
                showsMessage: area.state === SearchViewModel.Prompt || area.state === SearchViewModel.Failed
                              || area.state === SearchViewModel.NoResults
                symbol: area.state === SearchViewModel.Failed ? "exclamationmark.triangle"
                        : area.state === SearchViewModel.NoResults ? "questionmark.circle"
                        : "magnifyingglass"
                message: area.state === SearchViewModel.Failed ? view.model.errorMessage
                         : area.state === SearchViewModel.NoResults ? view.model.noResultsText
                         : "Search across episodes, topics, and comments"
                showsAction: area.state === SearchViewModel.Failed
                onActionClicked: view.model.retry()
            }

            // One scrolling column: the featured band and the episodes in the list's header, the
            // topics as its rows. However long the reply, only the cards and rows in or near the
            // view are made.
            ListView {
                id: results
                objectName: "searchResults"
                visible: area.state === SearchViewModel.Results
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                leftMargin: VmSpacing.xl
                rightMargin: VmSpacing.xl
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                readonly property real columnWidth: width - leftMargin - rightMargin
                model: view.model.showsTopics ? view.model.topics : []
                // The topics are one stop for Tab, on the row the arrow keys last reached.
                keyNavigationEnabled: false

                // New results show from their top. A list lets its header grow upwards, so the
                // page keeps its top in view as the header settles, until the member scrolls.
                property bool keepsTop: true
                onMovementStarted: keepsTop = false
                onVisibleChanged: {
                    if (!visible)
                        return
                    keepsTop = true
                    positionViewAtBeginning()
                }

                // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
                // qmllint disable unqualified
                header: Column {
                    id: column
                    width: results.columnWidth
                    onHeightChanged: {
                        if (!results.keepsTop)
                            return
                        // The top, unless the keyboard is further down.
                        results.positionViewAtBeginning()
                        focusKeeper.revealFocus()
                    }
                    topPadding: VmSpacing.xl
                    bottomPadding: view.model.showsTopics ? VmSpacing.md : 0
                    spacing: VmSpacing.xxl

                    HoverLift {
                        id: bandCard
                        objectName: "featuredBandCard"
                        visible: view.model.hasFeaturedBand
                        width: column.width
                        height: bandBox.height
                        liftScale: 1.025
                        glowEnabled: true
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: "Featured Band: " + view.model.bandName
                        Accessible.onPressAction: view.model.selectBand()
                        Keys.onReturnPressed: view.model.selectBand()
                        Keys.onEnterPressed: view.model.selectBand()
                        Keys.onSpacePressed: view.model.selectBand()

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
                                    visible: view.model.hasBandImage
                                    Layout.preferredWidth: 120
                                    Layout.preferredHeight: 70
                                    radius: VmRadius.sm
                                    color: VmColor.border
                                    clip: true
                                    Image {
                                        anchors.fill: parent
                                        source: view.model.bandImageUrl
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
                                        text: view.model.bandName
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: VmFont.headline
                                        color: VmColor.textPrimary
                                    }
                                    Row {
                                        spacing: VmSpacing.sm
                                        Label {
                                            visible: text !== ""
                                            text: view.model.bandGenre
                                            textFormat: Text.PlainText
                                            font: VmFont.caption
                                            color: VmColor.textTertiary
                                        }
                                        Label {
                                            text: view.model.bandEpisodesText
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
                            onClicked: view.model.selectBand()
                        }
                    }

                    Column {
                        visible: view.model.showsEpisodes
                        width: column.width
                        spacing: VmSpacing.md
                        Label {
                            objectName: "episodesHeading"
                            text: "Episodes (" + view.model.episodeCount + ")"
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
                                flickable: results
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
                                model: view.model.episodes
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
                                        view.model.selectEpisode(cell.index)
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
                        visible: view.model.showsTopics
                        text: "Vaza Var Topics (" + view.model.topicCount + ")"
                        font: VmFont.headline
                        color: VmColor.textSecondary
                    }
                }

                delegate: FocusScope {
                    id: topicCell
                    required property int index
                    required property var modelData
                    width: results.columnWidth
                    height: topicRow.height + divider.height

                    function open() {
                        results.currentIndex = topicCell.index
                        view.model.selectTopic(topicCell.index)
                    }
                    // Up and Down move to the row above or below; at either end the key goes on.
                    function step(by) {
                        const next = topicCell.index + by
                        if (next < 0 || next >= results.count)
                            return false
                        results.currentIndex = next
                        return true
                    }

                    HoverRow {
                        id: topicRow
                        objectName: "searchTopicRow"
                        width: topicCell.width
                        height: topicContent.implicitHeight
                        focus: true
                        activeFocusOnTab: topicCell.ListView.isCurrentItem || activeFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: topicCell.modelData.title
                        Accessible.onPressAction: topicCell.open()
                        Keys.onReturnPressed: topicCell.open()
                        Keys.onEnterPressed: topicCell.open()
                        Keys.onSpacePressed: topicCell.open()
                        Keys.onUpPressed: event => { event.accepted = topicCell.step(-1) }
                        Keys.onDownPressed: event => { event.accepted = topicCell.step(1) }
                        Column {
                            id: topicContent
                            width: topicRow.width
                            topPadding: VmSpacing.md
                            bottomPadding: VmSpacing.md
                            spacing: VmSpacing.sm
                            Label {
                                width: parent.width
                                text: topicCell.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: VmFont.bodyMedium
                                color: VmColor.textPrimary
                            }
                            RowLayout {
                                width: parent.width
                                spacing: VmSpacing.lg
                                Label {
                                    // A long name gives way to the counts.
                                    Layout.fillWidth: true
                                    Layout.maximumWidth: Math.ceil(implicitWidth)
                                    text: topicCell.modelData.author
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: VmFont.caption
                                    color: VmColor.textSecondary
                                }
                                Item { Layout.fillWidth: true }
                                Row {
                                    spacing: VmSpacing.xs
                                    SymbolImage {
                                        symbol: "bubble.right"
                                        color: VmColor.textTertiary
                                        size: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Label {
                                        text: String(topicCell.modelData.commentCount)
                                        font: VmFont.caption
                                        color: VmColor.textTertiary
                                    }
                                }
                                Row {
                                    spacing: VmSpacing.xs
                                    SymbolImage {
                                        symbol: "arrow.up.arrow.down"
                                        color: VmColor.textTertiary
                                        size: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Label {
                                        text: String(topicCell.modelData.voteScore)
                                        font: VmFont.caption
                                        color: VmColor.textTertiary
                                    }
                                }
                            }
                        }
                        FocusRing {
                            shown: topicRow.activeFocus
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: topicCell.open()
                        }
                    }
                    Rectangle {
                        id: divider
                        y: topicRow.height
                        width: topicCell.width
                        height: 1
                        color: VmColor.border
                    }
                }

                footer: Item {
                    width: results.columnWidth
                    height: VmSpacing.xl
                }
                // qmllint enable unqualified
            }

            FocusInView {
                id: focusKeeper
                flickable: results
                onScrolled: results.keepsTop = false
            }
        }
    }
}
