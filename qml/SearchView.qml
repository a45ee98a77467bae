import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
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

            Column {
                visible: area.state === SearchViewModel.Searching
                anchors.centerIn: parent
                spacing: VmSpacing.md
                Spinner { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48 }
                Label { text: "Searching..."; font: VmFont.body; color: VmColor.textSecondary }
            }

            Column {
                objectName: "searchMessage"
                visible: area.state === SearchViewModel.Prompt || area.state === SearchViewModel.Failed
                         || area.state === SearchViewModel.NoResults
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * VmSpacing.xl, 480)
                spacing: VmSpacing.md
                IconImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: SymbolIcon.themeName(area.state === SearchViewModel.Failed ? "exclamationmark.triangle"
                                               : area.state === SearchViewModel.NoResults ? "questionmark.circle"
                                               : "magnifyingglass")
                    color: VmColor.textTertiary
                    width: 40
                    height: 40
                }
                Label {
                    objectName: "searchMessageText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: area.state === SearchViewModel.Failed ? view.model.errorMessage
                          : area.state === SearchViewModel.NoResults ? view.model.noResultsText
                          : "Search across episodes, topics, and comments"
                    font: VmFont.body
                    color: VmColor.textSecondary
                }
                PushButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: area.state === SearchViewModel.Failed
                    text: "Retry"
                    palette.button: VmColor.accent
                    palette.buttonText: VmColor.background
                    onClicked: view.model.retry()
                }
            }

            ScrollView {
                id: results
                objectName: "searchResults"
                visible: area.state === SearchViewModel.Results
                anchors.fill: parent
                clip: true
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                Column {
                    id: column
                    x: VmSpacing.xl
                    width: results.availableWidth - 2 * VmSpacing.xl
                    topPadding: VmSpacing.xl
                    bottomPadding: VmSpacing.xl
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
                                    Layout.fillWidth: true
                                    spacing: VmSpacing.xs
                                    Label { text: "Featured Band"; font: VmFont.caption; color: VmColor.accent }
                                    Label {
                                        text: view.model.bandName
                                        textFormat: Text.PlainText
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
                                IconImage {
                                    name: SymbolIcon.themeName("chevron.right")
                                    color: VmColor.textTertiary
                                    Layout.preferredWidth: 14
                                    Layout.preferredHeight: 14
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
                        Grid {
                            id: episodeGrid
                            // Adaptive columns of 240 to 400 pixels, centred.
                            readonly property int gap: VmSpacing.lg
                            readonly property int fitting: Math.max(1, Math.floor((column.width + gap) / (240 + gap)))
                            readonly property real cardWidth: Math.min(400, (column.width - (fitting - 1) * gap) / fitting)
                            anchors.horizontalCenter: parent.horizontalCenter
                            columns: fitting
                            columnSpacing: gap
                            rowSpacing: gap
                            Repeater {
                                model: view.model.episodes
                                // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
                                // qmllint disable unqualified
                                delegate: Item {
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
                                    width: episodeGrid.cardWidth
                                    height: card.height
                                    EpisodeCard {
                                        id: card
                                        objectName: "searchEpisodeCard"
                                        width: parent.width
                                        activeFocusOnTab: true
                                        title: cell.title
                                        thumbnail: cell.thumbnail
                                        progress: cell.progress
                                        bandName: cell.bandName
                                        guestText: cell.guestText
                                        viewCountText: cell.viewCountText
                                        likeCountText: cell.likeCountText
                                        accessibleText: cell.accessibleText
                                        Accessible.onPressAction: view.model.selectEpisode(cell.index)
                                        Keys.onReturnPressed: view.model.selectEpisode(cell.index)
                                        Keys.onEnterPressed: view.model.selectEpisode(cell.index)
                                        Keys.onSpacePressed: view.model.selectEpisode(cell.index)
                                        FocusRing {
                                            shown: card.activeFocus
                                            ownerRadius: VmRadius.md
                                        }
                                    }
                                    MouseArea {
                                        anchors.fill: card
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: view.model.selectEpisode(cell.index)
                                    }
                                }
                                // qmllint enable unqualified
                            }
                        }
                    }

                    Column {
                        visible: view.model.showsTopics
                        width: column.width
                        spacing: VmSpacing.md
                        Label {
                            objectName: "topicsHeading"
                            text: "Vaza Var Topics (" + view.model.topicCount + ")"
                            font: VmFont.headline
                            color: VmColor.textSecondary
                        }
                        Column {
                            width: parent.width
                            Repeater {
                                model: view.model.topics
                                // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
                                // qmllint disable unqualified
                                delegate: Column {
                                    id: topicCell
                                    required property int index
                                    required property var modelData
                                    width: parent ? parent.width : 0
                                    HoverRow {
                                        id: topicRow
                                        objectName: "searchTopicRow"
                                        width: topicCell.width
                                        height: topicContent.implicitHeight
                                        activeFocusOnTab: true
                                        Accessible.role: Accessible.Button
                                        Accessible.name: topicCell.modelData.title
                                        Accessible.onPressAction: view.model.selectTopic(topicCell.index)
                                        Keys.onReturnPressed: view.model.selectTopic(topicCell.index)
                                        Keys.onEnterPressed: view.model.selectTopic(topicCell.index)
                                        Keys.onSpacePressed: view.model.selectTopic(topicCell.index)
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
                                                    text: topicCell.modelData.author
                                                    textFormat: Text.PlainText
                                                    font: VmFont.caption
                                                    color: VmColor.textSecondary
                                                }
                                                Item { Layout.fillWidth: true }
                                                Row {
                                                    spacing: VmSpacing.xs
                                                    IconImage {
                                                        name: SymbolIcon.themeName("bubble.right")
                                                        color: VmColor.textTertiary
                                                        width: 12
                                                        height: 12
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
                                                    IconImage {
                                                        name: SymbolIcon.themeName("arrow.up.arrow.down")
                                                        color: VmColor.textTertiary
                                                        width: 12
                                                        height: 12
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
                                            onClicked: view.model.selectTopic(topicCell.index)
                                        }
                                    }
                                    Rectangle {
                                        width: topicCell.width
                                        height: 1
                                        color: VmColor.border
                                    }
                                }
                                // qmllint enable unqualified
                            }
                        }
                    }
                }
            }
        }
    }
}
