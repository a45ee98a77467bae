pragma ComponentBehavior: Bound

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
            SearchResultList {
                id: results
                objectName: "searchResults"
                visible: area.state === SearchViewModel.Results
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                leftMargin: VmSpacing.xl
                rightMargin: VmSpacing.xl
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                screen: view.model
                focusKeeper: focusKeeper
                model: view.model.showsTopics ? view.model.topics : []
                // The topics are one stop for Tab, on the row the arrow keys last reached.
                keyNavigationEnabled: false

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
            }

            FocusInView {
                id: focusKeeper
                flickable: results
                onScrolled: results.keepsTop = false
            }
        }
    }
}
