pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Notifications tab: the member's notifications page by page, "Mark all read", the
// notification switches, and a click that marks one read and opens its topic.
Rectangle {
    id: view
    // The app makes the list's model for this view unless one is given.
    property VelmoraApp app
    property NotificationsViewModel model: app ? app.makeNotificationsViewModel(view) : null
    readonly property int state: model.displayState

    color: VmColor.background
    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "notificationsHeader"
            visible: view.model.isSignedIn
            Layout.fillWidth: true
            Layout.margins: VmSpacing.xl
            spacing: VmSpacing.sm
            Label {
                text: "Notifications"
                font: VmFont.title
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Label {
                objectName: "unreadBadge"
                visible: view.model.unreadCount > 0
                text: view.model.unreadCount
                font.family: VmFont.family
                font.pixelSize: 11
                font.weight: Font.Medium
                color: "black"
                leftPadding: VmSpacing.sm
                rightPadding: VmSpacing.sm
                topPadding: 2
                bottomPadding: 2
                Accessible.name: view.model.unreadCount + " unread"
                background: Rectangle {
                    radius: height / 2
                    color: VmColor.accent
                }
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                id: markAllButton
                objectName: "markAllReadButton"
                text: "Mark all read"
                enabled: !view.model.allRead
                contentItem: Label {
                    text: markAllButton.text
                    font: VmFont.caption
                    color: VmColor.accent
                }
                onClicked: view.model.markAllRead()
            }
            IconButton {
                objectName: "notificationSettingsButton"
                text: "Notification Settings"
                symbol: "gearshape"
                symbolSize: 16
                color: VmColor.textSecondary
                onClicked: view.model.showSettings = true
            }
        }

        Rectangle {
            visible: view.model.isSignedIn
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            MessageState {
                objectName: "signedOutState"
                visible: view.state === NotificationsViewModel.SignedOut
                symbol: "bell.slash"
                message: "Sign in to see your notifications"
            }
            Column {
                objectName: "loadingState"
                visible: view.state === NotificationsViewModel.Loading
                anchors.centerIn: parent
                spacing: VmSpacing.md
                Spinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: parent.visible
                }
                Label { text: "Loading notifications..."; font: VmFont.body; color: VmColor.textSecondary }
            }
            MessageState {
                objectName: "errorState"
                visible: view.state === NotificationsViewModel.Failed
                symbol: "exclamationmark.triangle"
                message: "Failed to load notifications"
                detail: view.model.errorMessage
                showsRetry: true
                onRetry: view.model.retry()
            }
            MessageState {
                objectName: "emptyState"
                visible: view.state === NotificationsViewModel.Empty
                symbol: "bell"
                message: "No notifications yet"
            }

            NotificationList {
                id: list
                objectName: "notificationList"
                screen: view.model
                visible: view.state === NotificationsViewModel.List
                anchors.fill: parent
                clip: true
                leftMargin: VmSpacing.xl
                rightMargin: VmSpacing.xl
                model: view.model.notifications
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                // Arrow keys move between the rows, Return opens one, Tab moves on to "Load More".
                activeFocusOnTab: true
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: "Notifications"
                onActiveFocusChanged: listEntry.enter()
                ListFocusEntry {
                    id: listEntry
                    view: list
                    firstInView: Qt.point(list.width / 2, list.contentY + 1)
                    positions: false
                }

                delegate: HoverRow {
                    id: cell
                    required property int index
                    required property string iconName
                    required property string sentence
                    required property string contextTitle
                    required property string preview
                    required property string timeText
                    required property bool isRead
                    required property url avatar
                    required property string accessibleText
                    width: list.width - list.leftMargin - list.rightMargin
                    height: row.implicitHeight + 1
                    Accessible.role: Accessible.ListItem
                    Accessible.name: cell.accessibleText
                    Accessible.onPressAction: view.model.openRow(cell.index)
                    Keys.onReturnPressed: view.model.openRow(cell.index)
                    Keys.onEnterPressed: view.model.openRow(cell.index)
                    Keys.onSpacePressed: view.model.openRow(cell.index)

                    NotificationRow {
                        id: row
                        width: parent.width
                        iconName: cell.iconName
                        sentence: cell.sentence
                        contextTitle: cell.contextTitle
                        preview: cell.preview
                        timeText: cell.timeText
                        isRead: cell.isRead
                        avatar: cell.avatar
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: VmColor.border
                    }
                    FocusRing {
                        shown: cell.ListView.isCurrentItem && list.activeFocus
                        spread: 0
                    }
                    TapHandler {
                        onTapped: {
                            list.currentIndex = cell.index
                            view.model.openRow(cell.index)
                        }
                    }
                }
            }
        }
    }

    // Loaded by address when it first shows: a component declared here would be bound to this
    // file, and Qt 6.4's Loader cannot make one.
    Loader {
        active: view.model.showSettings
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active && !item)
                setSource("NotificationSettingsPopup.qml", { app: view.app, screen: view.model })
        }
    }

    // A symbol and a line centred in the content, with the error's text and "Retry" when failed.
    component MessageState: Column {
        id: state
        property string symbol
        property string message
        property string detail
        property bool showsRetry: false
        signal retry()
        anchors.centerIn: parent
        width: parent.width
        spacing: VmSpacing.md
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: state.symbol
            size: 40
            color: VmColor.textTertiary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: state.message
            font: VmFont.body
            color: VmColor.textSecondary
        }
        Label {
            visible: state.detail !== ""
            width: parent.width
            leftPadding: VmSpacing.xl
            rightPadding: VmSpacing.xl
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: state.detail
            font: VmFont.caption
            color: VmColor.textTertiary
        }
        PushButton {
            objectName: "retryButton"
            visible: state.showsRetry
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            palette.button: VmColor.accent
            palette.buttonText: VmColor.background
            onClicked: state.retry()
        }
    }
}
