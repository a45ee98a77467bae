pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Messages tab: the member's conversations in a fixed-width list, the open conversation
// beside it, and the new-message sheet.
Item {
    id: view
    objectName: "messagesView"
    // The app makes the screen's model for this view unless one is given.
    property VelmoraApp app
    property MessagesViewModel model: app ? app.makeMessagesViewModel(view) : null

    Component.onCompleted: model.appear()

    component Placeholder: ColumnLayout {
        property string text
        spacing: VmSpacing.md
        SymbolImage {
            Layout.alignment: Qt.AlignHCenter
            symbol: "bubble.left.and.bubble.right"
            color: VmColor.textTertiary
            size: 40
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: parent.text
            font: VmFont.body
            color: VmColor.textSecondary
        }
    }

    Placeholder {
        objectName: "signedOutPlaceholder"
        anchors.centerIn: parent
        visible: !view.model.isSignedIn
        text: "Sign in to view messages"
    }

    RowLayout {
        anchors.fill: parent
        visible: view.model.isSignedIn
        spacing: 0

        Rectangle {
            id: listPane
            objectName: "conversationPane"
            Layout.preferredWidth: 280
            Layout.fillHeight: true
            color: VmColor.background

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: VmSpacing.md
                    Layout.rightMargin: VmSpacing.md
                    Layout.topMargin: VmSpacing.sm
                    Layout.bottomMargin: VmSpacing.sm
                    Label {
                        text: "Messages"
                        font: VmFont.bodyMedium
                        color: VmColor.textPrimary
                        Accessible.role: Accessible.Heading
                    }
                    Item { Layout.fillWidth: true }
                    IconButton {
                        objectName: "newMessageButton"
                        text: "New Message"
                        symbol: "square.and.pencil"
                        symbolSize: 14
                        color: VmColor.accent
                        ToolTip.visible: hovered
                        ToolTip.text: "New Message"
                        ToolTip.delay: 600
                        onClicked: view.model.showNewMessage = true
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: VmSpacing.md
                    Layout.rightMargin: VmSpacing.md
                    Layout.bottomMargin: VmSpacing.sm
                    spacing: VmSpacing.xs
                    Repeater {
                        model: view.model.tabLabels
                        delegate: AbstractButton {
                            id: capsule
                            required property int index
                            required property string modelData
                            readonly property bool selected: view.model.messageTab === index
                            objectName: "messageTab" + index
                            text: modelData
                            focusPolicy: Qt.TabFocus
                            leftPadding: VmSpacing.sm
                            rightPadding: VmSpacing.sm
                            topPadding: 3
                            bottomPadding: 3
                            Accessible.role: Accessible.PageTab
                            Accessible.selected: selected
                            Accessible.onPressAction: capsule.clicked()
                            Keys.onReturnPressed: capsule.clicked()
                            Keys.onEnterPressed: capsule.clicked()
                            onClicked: view.model.messageTab = index
                            contentItem: Label {
                                text: capsule.text
                                font.family: VmFont.systemFamily
                                font.pixelSize: 10
                                color: capsule.selected ? VmColor.background : VmColor.textTertiary
                            }
                            background: Rectangle {
                                radius: height / 2
                                color: capsule.selected ? VmColor.accent : VmColor.surface
                                FocusRing { shown: capsule.visualFocus; ownerRadius: parent.radius }
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                }

                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: VmColor.border }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ColumnLayout {
                        anchors.centerIn: parent
                        visible: view.model.isLoading && conversationList.count === 0
                        spacing: VmSpacing.sm
                        Spinner {
                            Layout.alignment: Qt.AlignHCenter
                            running: parent.visible
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Loading..."
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                    }

                    ColumnLayout {
                        objectName: "noConversations"
                        anchors.centerIn: parent
                        visible: !view.model.isLoading && conversationList.count === 0
                        spacing: VmSpacing.md
                        SymbolImage {
                            Layout.alignment: Qt.AlignHCenter
                            symbol: "tray"
                            color: VmColor.textTertiary
                            size: 28
                        }
                        Label {
                            text: "No conversations"
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                    }

                    ListView {
                        id: conversationList
                        objectName: "conversationList"
                        anchors.fill: parent
                        visible: count > 0
                        clip: true
                        model: view.model.conversations
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        activeFocusOnTab: true
                        keyNavigationEnabled: true
                        Accessible.role: Accessible.List
                        Accessible.name: "Conversations"
                        onActiveFocusChanged: if (activeFocus && count > 0 && currentIndex < 0) currentIndex = 0

                        delegate: FocusScope {
                            id: cell
                            required property int index
                            required property string partnerUID
                            required property string name
                            required property url avatar
                            required property bool isOnline
                            required property string lastMessage
                            required property string lastMessageAt
                            required property string deliveryMark
                            required property bool isReadMark
                            required property real unreadCount
                            required property string unreadText
                            required property string accessibleText
                            readonly property bool selected: view.model.selectedPartner === partnerUID
                            width: conversationList.width
                            height: row.implicitHeight + 1

                            function open() {
                                view.model.selectedPartner = cell.partnerUID
                            }
                            // The menu is built the first time it opens, not with the row.
                            property Menu menu: null
                            function openMenu(fromKeyboard) {
                                if (!menu)
                                    menu = menuComponent.createObject(cell)
                                if (fromKeyboard) {
                                    menu.popup(row, VmSpacing.xl, VmSpacing.xl)
                                    menu.currentIndex = 0
                                } else {
                                    menu.popup()
                                }
                            }

                            HoverRow {
                                anchors.fill: row
                            }
                            ConversationRow {
                                id: row
                                objectName: "conversationRow"
                                width: parent.width
                                focus: true
                                name: cell.name
                                avatar: cell.avatar
                                isOnline: cell.isOnline
                                lastMessage: cell.lastMessage
                                lastMessageAt: cell.lastMessageAt
                                deliveryMark: cell.deliveryMark
                                isReadMark: cell.isReadMark
                                unreadCount: cell.unreadCount
                                unreadText: cell.unreadText
                                isSelected: cell.selected
                                Accessible.role: Accessible.ListItem
                                Accessible.name: cell.accessibleText
                                Accessible.selectable: true
                                Accessible.selected: cell.selected
                                Accessible.onPressAction: cell.open()
                                Keys.onSpacePressed: cell.open()
                                Keys.onReturnPressed: cell.open()
                                Keys.onEnterPressed: cell.open()
                                Keys.onMenuPressed: cell.openMenu(true)
                                Keys.onPressed: event => {
                                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                        cell.openMenu(true)
                                        event.accepted = true
                                    }
                                }
                                FocusRing {
                                    shown: row.activeFocus && conversationList.activeFocus
                                    spread: 0
                                }
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: VmColor.border
                            }
                            MouseArea {
                                anchors.fill: row
                                acceptedButtons: Qt.LeftButton | Qt.RightButton
                                cursorShape: Qt.PointingHandCursor
                                onClicked: mouse => {
                                    conversationList.currentIndex = cell.index
                                    if (mouse.button === Qt.RightButton)
                                        cell.openMenu(false)
                                    else
                                        cell.open()
                                }
                            }
                            Component {
                                id: menuComponent
                                Menu {
                                    id: menu
                                    objectName: "conversationMenu"
                                    MenuItem {
                                        text: "Archive"
                                        onTriggered: view.model.archiveAt(cell.index)
                                    }
                                    MenuItem {
                                        text: "Block User"
                                        onTriggered: view.model.blockAt(cell.index)
                                    }
                                    MenuSeparator {}
                                    MenuItem {
                                        text: "Delete Conversation"
                                        palette.windowText: VmColor.danger
                                        onTriggered: view.model.deleteAt(cell.index)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.preferredWidth: 1; Layout.fillHeight: true; color: VmColor.border }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Placeholder {
                objectName: "selectConversationPlaceholder"
                anchors.centerIn: parent
                visible: view.model.thread === null
                text: "Select a conversation"
            }
            // Loaded by address: a component declared here would be bound to this file, and Qt 6.4's
            // Loader cannot make one.
            Loader {
                anchors.fill: parent
                active: view.model.thread !== null
                onActiveChanged: load()
                Component.onCompleted: load()
                function load() {
                    if (active && !item)
                        setSource("ThreadView.qml", { model: Qt.binding(() => view.model.thread) })
                }
            }
        }
    }

    NewMessageSheet {
        model: view.model
    }
}
