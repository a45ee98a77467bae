pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// One conversation: the partner's header, the messages oldest first with earlier pages on
// request, the failure line of a send or edit, and the composer (or the notice that the
// partner has blocked the member).
Item {
    id: view
    required property ThreadViewModel model

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "threadHeader"
            Layout.fillWidth: true
            Layout.margins: VmSpacing.md
            spacing: VmSpacing.md
            IconButton {
                objectName: "threadBackButton"
                text: "Back"
                symbol: "chevron.left"
                symbolSize: 14
                color: VmColor.accent
                onClicked: view.model.back()
            }
            Avatar {
                visible: view.model.hasPartner
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                source: view.model.partnerAvatar
                symbolSize: 14
                plainUntilLoaded: true
            }
            ColumnLayout {
                visible: view.model.hasPartner
                // A long name ends in an ellipsis rather than widening the thread.
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "partnerName"
                    Layout.fillWidth: true
                    text: view.model.partnerName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: VmFont.bodyMedium
                    color: VmColor.textPrimary
                    Accessible.role: Accessible.Heading
                }
                Label {
                    objectName: "presenceLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: view.model.presenceText
                    textFormat: Text.PlainText
                    font: VmFont.caption
                    color: view.model.partnerOnline ? VmColor.systemGreen : VmColor.textTertiary
                }
            }
            Item { Layout.fillWidth: true }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: VmColor.border }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Spinner {
                anchors.centerIn: parent
                visible: view.model.isLoading && messageList.count === 0
                running: visible
            }

            MessageList {
                id: messageList
                objectName: "messageList"
                screen: view.model
                anchors.fill: parent
                visible: !(view.model.isLoading && count === 0)
                clip: true
                model: view.model.messages
                spacing: VmSpacing.sm
                leftMargin: VmSpacing.xl
                rightMargin: VmSpacing.xl
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                activeFocusOnTab: true
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: "Messages"

                // The list keeps to its newest message while the member is at its end: it opens there,
                // and rows that settle or messages that arrive keep it there. Scrolling away (wheel,
                // drag, scroll bar or keys) ends that, and the member's place then stands, through
                // reloads too, until they come back to the end. The member's own sent message and an
                // earlier page bring the newest message into view.
                property bool keepsToEnd: true
                property bool positioning: false
                function showNewest() {
                    if (count === 0 || !visible)
                        return
                    keepsToEnd = true
                    currentIndex = count - 1
                    keepToEnd()
                }
                function keepToEnd() {
                    if (!keepsToEnd || count === 0 || !visible)
                        return
                    // Placing the list builds rows, which may change its height again: that change
                    // is answered once this placing is done.
                    if (positioning) {
                        keepToEndLater.start()
                        return
                    }
                    positioning = true
                    positionViewAtEnd()
                    positioning = false
                }
                // These fire on the next turn of the event loop; asked again before then, once.
                Timer {
                    id: keepToEndLater
                    interval: 0
                    onTriggered: messageList.keepToEnd()
                }
                Timer {
                    id: rowsTakenInLater
                    interval: 0
                    onTriggered: messageList.rowsTakenIn()
                }
                function atEnd() {
                    return contentY + height >= originY + contentHeight - 1
                }
                onVisibleChanged: showNewest()
                onContentHeightChanged: keepToEnd()
                onHeightChanged: keepToEnd()
                onContentYChanged: if (!positioning) keepsToEnd = atEnd()
                // Acted on once the list has taken the new rows in.
                property bool showsNewestNext: false
                function rowsTakenIn() {
                    if (showsNewestNext) {
                        showsNewestNext = false
                        showNewest()
                    } else if (keepsToEnd) {
                        currentIndex = count - 1
                    }
                }
                Connections {
                    target: messageList.model
                    function onRowsInserted(parent, first, last) {
                        // Rows before the first are the first load's or an earlier page's; rows added
                        // while a send runs include the sent message.
                        if (first === 0 || view.model.composer.isSending)
                            messageList.showsNewestNext = true
                        rowsTakenInLater.start()
                    }
                }
                // The earlier page's button takes no focus of its own (in the list's focus scope it
                // would stand in for the list); from the keyboard, Up past the oldest row asks for it.
                Keys.onUpPressed: event => {
                    if (currentIndex <= 0 && view.model.hasMore)
                        view.model.loadMore()
                    else
                        event.accepted = false
                }

                delegate: FocusScope {
                    id: cell
                    required property int index
                    required property real messageId
                    required property string body
                    required property bool isMine
                    required property string createdAt
                    required property bool wasEdited
                    required property string deliveryMark
                    required property bool isReadMark
                    required property var reactions
                    required property string accessibleText
                    readonly property bool editing: view.model.editingMessageId === cell.messageId
                    // The editor takes the keyboard when it opens, from the menu's keys or its click.
                    onEditingChanged: if (editing) editor.forceActiveFocus()
                    width: messageList.width - messageList.leftMargin - messageList.rightMargin
                    height: editing ? editor.implicitHeight : bubble.implicitHeight

                    // Whether "Edit Message" is offered is decided each time the menu opens. The menu
                    // is built the first time it opens, not with the row: a long thread builds and
                    // drops many rows as it scrolls.
                    property bool menuOffersEdit: false
                    property Menu menu: null
                    function openMenu(fromKeyboard) {
                        menuOffersEdit = cell.isMine && view.model.canEditMessageAt(cell.index)
                        if (!menu)
                            menu = menuComponent.createObject(cell)
                        if (fromKeyboard) {
                            menu.popup(bubble, VmSpacing.xl, VmSpacing.md)
                            menu.currentIndex = 0
                        } else {
                            menu.popup()
                        }
                    }

                    MessageBubble {
                        id: bubble
                        objectName: "messageBubble"
                        visible: !cell.editing
                        width: parent.width
                        focus: !cell.editing
                        body: cell.body
                        isMine: cell.isMine
                        createdAt: cell.createdAt
                        wasEdited: cell.wasEdited
                        deliveryMark: cell.deliveryMark
                        isReadMark: cell.isReadMark
                        reactions: cell.reactions
                        Accessible.role: Accessible.ListItem
                        Accessible.name: cell.accessibleText
                        Keys.onMenuPressed: cell.openMenu(true)
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                cell.openMenu(true)
                                event.accepted = true
                            }
                        }
                        FocusRing {
                            shown: bubble.activeFocus && messageList.activeFocus
                            spread: 0
                        }
                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.RightButton
                            onClicked: {
                                messageList.currentIndex = cell.index
                                cell.openMenu(false)
                            }
                        }
                    }

                    // Built only for the row being edited.
                    Loader {
                        id: editor
                        active: cell.editing
                        visible: cell.editing
                        focus: cell.editing
                        width: parent.width
                        // Loaded by address: a component declared here would be bound to this
                        // file, and Qt 6.4's Loader cannot make one.
                        onActiveChanged: load()
                        Component.onCompleted: load()
                        function load() {
                            if (active && !item)
                                setSource("MessageEditor.qml", { model: view.model, focus: true })
                        }
                    }

                    Component {
                        id: menuComponent
                        Menu {
                            id: menu
                            objectName: "messageMenu"
                            MenuItem {
                                text: "Copy Text"
                                onTriggered: view.model.copyMessageText(cell.index)
                            }
                            // Items that do not apply are left out, not hidden, so the keyboard never lands on them.
                            Instantiator {
                                model: cell.menuOffersEdit ? 1 : 0
                                delegate: MenuItem {
                                    objectName: "editMessageItem"
                                    text: "Edit Message"
                                    onTriggered: view.model.startEditingAt(cell.index)
                                }
                                onObjectAdded: (index, object) => menu.insertItem(1, object)
                                onObjectRemoved: (index, object) => menu.removeItem(object)
                            }
                            MenuSeparator {
                                visible: !cell.isMine
                                height: visible ? implicitHeight : 0
                            }
                            Instantiator {
                                model: cell.isMine ? [] : view.model.reactionChoices()
                                delegate: MenuItem {
                                    required property var modelData
                                    text: modelData.label
                                    onTriggered: view.model.react(cell.index, modelData.key)
                                }
                                onObjectAdded: (index, object) => menu.insertItem(menu.count, object)
                                onObjectRemoved: (index, object) => menu.removeItem(object)
                            }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: VmColor.border }

        Label {
            objectName: "sendErrorLine"
            Layout.fillWidth: true
            Layout.topMargin: VmSpacing.sm
            Layout.leftMargin: VmSpacing.md
            Layout.rightMargin: VmSpacing.md
            visible: view.model.composer.errorMessage !== ""
            text: view.model.composer.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VmFont.caption
            color: VmColor.danger
            Accessible.role: Accessible.AlertMessage
        }

        RowLayout {
            objectName: "composer"
            Layout.fillWidth: true
            Layout.margins: VmSpacing.md
            spacing: VmSpacing.sm

            Label {
                objectName: "blockedNotice"
                visible: view.model.amBlocked
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "You can't message this user"
                font: VmFont.caption
                color: VmColor.textTertiary
            }
            // The field with the mention overlay rising from its bottom edge.
            Item {
                visible: !view.model.amBlocked
                Layout.fillWidth: true
                implicitHeight: composerField.implicitHeight
                TextField {
                    id: composerField
                    objectName: "composerField"
                    anchors.fill: parent
                    Accessible.name: "Message"
                    placeholderText: "Type a message..."
                    placeholderTextColor: VmColor.textTertiary
                    font: VmFont.body
                    color: VmColor.textPrimary
                    padding: VmSpacing.sm
                    background: Rectangle {
                        color: VmColor.surface
                        radius: 8
                        FocusRing {
                            shown: composerField.activeFocus
                            ownerRadius: 8
                        }
                    }
                    text: view.model.composer.text
                    onTextEdited: view.model.composer.text = text
                    onAccepted: view.model.submit()
                }
                MentionAutocompleteOverlay {
                    anchors.fill: parent
                    model: view.model.composer.mentions
                    editor: composerField
                }
            }
            IconButton {
                objectName: "sendButton"
                visible: !view.model.amBlocked
                text: "Send"
                symbol: "paperplane.fill"
                symbolSize: 16
                color: view.model.composer.hasSendableText ? VmColor.accent : VmColor.textTertiary
                enabled: view.model.composer.canSend
                fallbackFocus: composerField
                opacity: 1 // the colour tells blank from ready, and stays gold while a send runs
                onClicked: view.model.submit()
            }
        }
    }
}
