pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Vaza Var tab: the forum's topics, filtered and searched, loaded page by page, with the
// selected topic in a detail pane of the screen's own.
Item {
    id: view
    // The app makes the list's model for this view unless one is given.
    property VelmoraApp app
    property VazaVarViewModel model: app ? app.makeVazaVarViewModel(view) : null

    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The toolbar: the screen's title and the search capsule.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: VmSpacing.md
            spacing: VmSpacing.md
            Label {
                text: "Vaza Var"
                font: VmFont.title
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: createTopicButton
                objectName: "createTopicButton"
                visible: view.model.isSignedIn
                text: "Create Topic"
                focusPolicy: Qt.TabFocus
                leftPadding: VmSpacing.md
                rightPadding: VmSpacing.md
                topPadding: VmSpacing.sm
                bottomPadding: VmSpacing.sm
                Accessible.onPressAction: createTopicButton.clicked()
                Keys.onReturnPressed: createTopicButton.clicked()
                Keys.onEnterPressed: createTopicButton.clicked()
                onClicked: view.model.createTopicTapped()
                contentItem: Row {
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "plus"
                        color: VmColor.background
                        size: 12
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: createTopicButton.text
                        font.family: VmFont.caption.family
                        font.pixelSize: VmFont.caption.pixelSize
                        font.bold: true
                        color: VmColor.background
                    }
                }
                background: Rectangle {
                    radius: height / 2
                    gradient: VmColor.accentGradient
                }
                FocusRing { ownerRadius: createTopicButton.height / 2 }
            }
            Rectangle {
                objectName: "searchCapsule"
                implicitWidth: searchRow.implicitWidth + 2 * VmSpacing.sm
                implicitHeight: searchRow.implicitHeight + 2 * VmSpacing.xs
                radius: height / 2
                color: VmColor.border
                FocusRing {
                    shown: searchField.activeFocus
                    ownerRadius: parent.radius
                }
                RowLayout {
                    id: searchRow
                    anchors.centerIn: parent
                    spacing: VmSpacing.xs
                    SymbolImage {
                        symbol: "magnifyingglass"
                        color: VmColor.textTertiary
                        size: 11
                    }
                    TextField {
                        id: searchField
                        objectName: "topicSearchField"
                        Layout.preferredWidth: 160
                        Accessible.name: "Search topics"
                        placeholderText: "Search topics..."
                        placeholderTextColor: VmColor.textTertiary
                        font: VmFont.body
                        color: VmColor.textPrimary
                        background: null
                        padding: 0
                        text: view.model.searchText
                        onTextEdited: view.model.searchText = text
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Rectangle {
                id: listColumn
                objectName: "topicListColumn"
                Layout.fillHeight: true
                Layout.minimumWidth: 380
                Layout.preferredWidth: 450
                Layout.maximumWidth: 550
                color: VmColor.background
                readonly property int state: view.model.displayState

                PageStatus {
                    anchors.fill: parent
                    loading: listColumn.state === VazaVarViewModel.Loading
                    loadingText: "Loading topics..."
                    messageColumnName: "topicListError"
                    showsMessage: listColumn.state === VazaVarViewModel.Failed
                    message: view.model.errorMessage
                    symbolSize: 32
                    messageFont: VmFont.caption
                    maxMessageWidth: Infinity
                    onActionClicked: view.model.retry()
                }

                ColumnLayout {
                    visible: listColumn.state === VazaVarViewModel.List
                    anchors.fill: parent
                    spacing: 0

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: VmSpacing.sm
                        Layout.bottomMargin: VmSpacing.sm
                        Layout.leftMargin: VmSpacing.lg
                        Layout.rightMargin: VmSpacing.lg
                        spacing: VmSpacing.sm

                        Flickable {
                            Layout.fillWidth: true
                            Layout.preferredHeight: categoryRow.implicitHeight + 6
                            contentWidth: categoryRow.implicitWidth + 6
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Row {
                                id: categoryRow
                                x: 3
                                y: 3
                                spacing: VmSpacing.xs
                                Repeater {
                                    model: 3
                                    delegate: Chip {
                                        required property int index
                                        objectName: "categoryChip" + index
                                        text: view.model.categoryLabel(index)
                                        selected: view.model.selectedCategory === index
                                        tint: index === 0 ? VmColor.textPrimary
                                            : index === 1 ? VmColor.accent : VmColor.categoryColor("updates")
                                        font.pixelSize: 11
                                        font.weight: selected ? Font.Bold : Font.Medium
                                        horizontalPadding: 12
                                        verticalPadding: 4
                                        onClicked: view.model.selectedCategory = index
                                    }
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: VmSpacing.xs
                            Repeater {
                                model: 5
                                delegate: Chip {
                                    required property int index
                                    objectName: "sortChip" + index
                                    text: view.model.sortLabel(index)
                                    selected: view.model.selectedSort === index
                                    tint: VmColor.accent
                                    selectedOpacity: 0.15
                                    unselectedFill: "transparent"
                                    unselectedText: VmColor.textTertiary
                                    font.pixelSize: 10
                                    font.bold: selected
                                    horizontalPadding: 8
                                    verticalPadding: 3
                                    onClicked: view.model.selectedSort = index
                                }
                            }
                            Item { Layout.fillWidth: true }
                            AbstractButton {
                                id: botSwitch
                                objectName: "botSwitch"
                                text: view.model.hideBots ? "Show Bots" : "Hide Bots"
                                readonly property color ink: view.model.hideBots ? VmColor.textTertiary : VmColor.accent
                                focusPolicy: Qt.TabFocus
                                Accessible.onPressAction: botSwitch.clicked()
                                Keys.onReturnPressed: botSwitch.clicked()
                                Keys.onEnterPressed: botSwitch.clicked()
                                onClicked: view.model.hideBots = !view.model.hideBots
                                contentItem: Row {
                                    spacing: 3
                                    SymbolImage {
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbol: "cpu"
                                        color: botSwitch.ink
                                        size: 9
                                    }
                                    Label {
                                        text: botSwitch.text
                                        font.family: VmFont.systemFamily
                                        font.pixelSize: 10
                                        color: botSwitch.ink
                                    }
                                }
                                background: null
                                FocusRing { ownerRadius: 2 }
                            }
                            IconButton {
                                objectName: "savedOnlySwitch"
                                visible: view.model.isSignedIn
                                text: view.model.showSavedOnly ? "Show All Topics" : "Show Saved Topics Only"
                                symbol: view.model.showSavedOnly ? "bookmark.fill" : "bookmark"
                                symbolSize: 11
                                color: view.model.showSavedOnly ? VmColor.accent : VmColor.textTertiary
                                Accessible.checkable: true
                                Accessible.checked: view.model.showSavedOnly
                                onClicked: view.model.showSavedOnly = !view.model.showSavedOnly
                            }
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        color: VmColor.border
                    }

                    ListView {
                        id: topicList
                        objectName: "topicList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        leftMargin: VmSpacing.lg
                        rightMargin: VmSpacing.lg
                        model: view.model.topics
                        reuseItems: true
                        ScrollBar.vertical: ScrollBar {}
                        boundsBehavior: Flickable.StopAtBounds

                        // Arrow keys move between the rows, Tab moves on past the list.
                        activeFocusOnTab: true
                        keyNavigationEnabled: true
                        Accessible.role: Accessible.List
                        Accessible.name: "Topics"
                        onActiveFocusChanged: listEntry.enter()
                        ListFocusEntry {
                            id: listEntry
                            view: topicList
                            firstInView: Qt.point(topicList.width / 2, topicList.contentY + 1)
                        }

                        delegate: FocusScope {
                            id: cell
                            required property int index
                            required property real topicId
                            required property string title
                            required property string preview
                            required property string category
                            required property string categoryLabel
                            required property string barCategory
                            required property string timeText
                            required property string authorName
                            required property url avatar
                            required property bool isPinned
                            required property bool isTopContributor
                            required property bool isBot
                            required property string commentCountText
                            required property real voteScore
                            required property string voteScoreText
                            required property string viewCountText
                            required property bool isSelected
                            required property string accessibleText
                            width: topicList.width - topicList.leftMargin - topicList.rightMargin
                            height: topicRow.implicitHeight + 1

                            function open() {
                                view.model.selectTopic(cell.index)
                            }
                            function openMenuFromKeyboard() {
                                menu.popup(topicRow, VmSpacing.xl, VmSpacing.xl)
                                menu.currentIndex = 0
                            }

                            TopicRow {
                                id: topicRow
                                objectName: "topicRow"
                                width: parent.width
                                focus: true
                                activeFocusOnTab: false
                                Accessible.role: Accessible.ListItem
                                Accessible.name: cell.accessibleText
                                Accessible.selectable: true
                                Accessible.selected: cell.isSelected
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
                                preview: cell.preview
                                category: cell.category
                                categoryLabel: cell.categoryLabel
                                barCategory: cell.barCategory
                                timeText: cell.timeText
                                authorName: cell.authorName
                                avatar: cell.avatar
                                isPinned: cell.isPinned
                                isTopContributor: cell.isTopContributor
                                isBot: cell.isBot
                                commentCount: cell.commentCountText
                                voteScore: cell.voteScore
                                voteScoreText: cell.voteScoreText
                                viewCount: cell.viewCountText
                                isSelected: cell.isSelected
                                FocusRing {
                                    shown: topicRow.activeFocus && topicList.activeFocus
                                    spread: 0
                                }
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                x: VmSpacing.sm
                                width: parent.width - 2 * VmSpacing.sm
                                height: 1
                                color: VmColor.border
                            }
                            MouseArea {
                                anchors.fill: topicRow
                                acceptedButtons: Qt.LeftButton | Qt.RightButton
                                cursorShape: Qt.PointingHandCursor
                                onClicked: mouse => {
                                    topicList.currentIndex = cell.index
                                    if (mouse.button === Qt.RightButton)
                                        menu.popup()
                                    else
                                        cell.open()
                                }
                            }
                            ShareMenu {
                                id: menu
                                objectName: "topicMenu"
                                link: view.model.topicLinkAt(cell.index)
                            }
                        }

                        // The list makes its footer outside this file's context, which Qt 6.4
                        // refuses for a component bound to this file: the footer has a file of
                        // its own.
                        footer: Qt.createComponent("TopicListFooter.qml", Component.PreferSynchronous, topicList)
                        Binding {
                            target: topicList.footerItem
                            property: "loadingMore"
                            value: view.model.isLoadingMore
                        }
                        Binding {
                            target: topicList.footerItem
                            property: "loading"
                            value: view.model.isLoading
                        }

                        PageSentinel {
                            flickable: topicList
                            hasMore: view.model.hasMorePages
                            page: view.model.currentPage
                            reach: 80
                            onReached: if (view.model) view.model.loadMore()
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: VmColor.border
            }

            Item {
                objectName: "topicDetailPane"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Column {
                    visible: view.model.selectedTopicId === 0
                    anchors.centerIn: parent
                    spacing: VmSpacing.md
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        symbol: "flame"
                        color: VmColor.textTertiary
                        size: 40
                    }
                    Label { text: "Select a topic"; font: VmFont.body; color: VmColor.textSecondary }
                }
                // A new topic page for each selected topic.
                Loader {
                    id: topicPane
                    objectName: "topicPane"
                    anchors.fill: parent
                    property real shownId: 0
                    function show() {
                        if (view.model.selectedTopicId === shownId)
                            return
                        shownId = view.model.selectedTopicId
                        // Without the app (a view given its model) there is nothing to make the page with.
                        if (shownId === 0 || !view.app)
                            source = ""
                        else
                            setSource("TopicDetailView.qml", { app: view.app, topicId: shownId, inListPane: true })
                    }
                    Connections {
                        target: view.model
                        function onSelectionChanged() { topicPane.show() }
                    }
                    Connections {
                        target: topicPane.item
                        ignoreUnknownSignals: true
                        function onTopicOpened(topicId) { view.model.selectTopicId(topicId) }
                    }
                    Component.onCompleted: show()
                }
            }
        }
    }

    // The sheets: the claim first for a member without a handle, the composer once it has
    // closed. By address: Qt 6.4's Loader makes its item in a context of its own, which a
    // component bound to this file refuses.
    Loader {
        active: view.model.showHandleClaim
        Component.onCompleted: setSource("VazaVarClaimSheet.qml", { screen: Qt.binding(() => view.model) })
    }
    Loader {
        active: view.model.showCreateTopic && !view.model.showHandleClaim
        Component.onCompleted: setSource("VazaVarComposerSheet.qml", { screen: Qt.binding(() => view.model) })
    }

    // A filter chip: the selected one is drawn in its tint on the tint at low opacity.
    component Chip: AbstractButton {
        id: chip
        property bool selected
        property color tint
        property real selectedOpacity: 0.2
        property color unselectedFill: VmColor.border
        property color unselectedText: VmColor.textSecondary
        font.family: VmFont.systemFamily
        focusPolicy: Qt.TabFocus
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: chip.clicked()
        Keys.onReturnPressed: chip.clicked()
        Keys.onEnterPressed: chip.clicked()
        contentItem: Label {
            text: chip.text
            font: chip.font
            color: chip.selected ? chip.tint : chip.unselectedText
        }
        background: Rectangle {
            radius: height / 2
            color: chip.selected ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.selectedOpacity)
                                 : chip.unselectedFill
        }
        FocusRing { ownerRadius: chip.height / 2 }
    }
}
