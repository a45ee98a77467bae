pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The new-message sheet: a member search whose chosen member becomes the open conversation's
// partner. It works on the messages screen's own state, which keeps the text and results
// when "Cancel" closes it.
Sheet {
    id: sheet
    required property MessagesViewModel model

    objectName: "newMessageSheet"
    width: 380
    height: 400
    background: Rectangle {
        color: VmColor.background
        radius: VmRadius.lg
        border.color: VmColor.border
    }
    visible: model.showNewMessage
    onClosed: model.showNewMessage = false
    // The search is what the sheet is for: the keyboard starts there, not on "Cancel".
    onOpened: searchField.forceActiveFocus(Qt.TabFocusReason)

    ColumnLayout {
        anchors.fill: parent
        spacing: VmSpacing.lg

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "New Message"
                font: VmFont.headline
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                objectName: "newMessageCancelButton"
                text: "Cancel"
                contentItem: Label { text: "Cancel"; font: VmFont.body; color: VmColor.textTertiary }
                onClicked: sheet.model.showNewMessage = false
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: searchRow.implicitHeight + 2 * VmSpacing.sm
            color: VmColor.surface
            radius: 8
            FocusRing {
                shown: searchField.activeFocus
                ownerRadius: 8
            }
            RowLayout {
                id: searchRow
                anchors.fill: parent
                anchors.margins: VmSpacing.sm
                spacing: VmSpacing.sm
                SymbolImage {
                    symbol: "magnifyingglass"
                    color: VmColor.textTertiary
                    size: 13
                }
                TextField {
                    id: searchField
                    objectName: "memberSearchField"
                    Layout.fillWidth: true
                    focus: true
                    Accessible.name: "Search for a user"
                    placeholderText: "Search for a user..."
                    placeholderTextColor: VmColor.textTertiary
                    font: VmFont.body
                    color: VmColor.textPrimary
                    background: null
                    padding: 0
                    text: sheet.model.newMessageQuery
                    onTextEdited: sheet.model.newMessageQuery = text
                }
            }
        }

        ListView {
            id: results
            objectName: "memberResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            model: sheet.model.newMessageResults
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            activeFocusOnTab: true
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: "Members"
            onActiveFocusChanged: if (activeFocus && count > 0 && currentIndex < 0) currentIndex = 0

            delegate: AbstractButton {
                id: memberRow
                required property int index
                required property var modelData
                objectName: "memberRow"
                width: results.width
                focus: ListView.isCurrentItem
                text: VmText.literal(modelData.name + ", " + modelData.handleText)
                padding: 0
                topPadding: VmSpacing.sm
                bottomPadding: VmSpacing.sm + 1
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name + ", " + modelData.handleText
                Accessible.onPressAction: memberRow.clicked()
                Keys.onReturnPressed: memberRow.clicked()
                Keys.onEnterPressed: memberRow.clicked()
                Keys.onSpacePressed: memberRow.clicked()
                onClicked: sheet.model.startConversation(memberRow.index)
                background: Item {
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: VmColor.border
                    }
                    FocusRing { shown: memberRow.activeFocus; spread: 0 }
                }
                contentItem: RowLayout {
                    spacing: VmSpacing.sm
                    Avatar {
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        source: memberRow.modelData.avatar
                        symbolSize: 14
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: memberRow.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: memberRow.modelData.handleText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: VmFont.caption
                            color: VmColor.textTertiary
                        }
                    }
                }
            }
        }

        Label {
            objectName: "noUsersFound"
            visible: results.count === 0 && sheet.model.newMessageQuery !== ""
            text: "No users found"
            font: VmFont.caption
            color: VmColor.textTertiary
        }
        Item {
            Layout.fillHeight: true
            visible: results.count === 0
        }
    }
}
