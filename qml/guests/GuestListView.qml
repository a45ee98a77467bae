pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Guests tab: the show's guests ranked by episodes, then the honorary cast members,
// filtered by name as the member types.
Item {
    id: view
    // The app makes the directory's model for this view unless one is given.
    property VelmoraApp app
    property GuestListViewModel model: app ? app.makeGuestListViewModel(view) : null

    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchBar {
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.topMargin: VmSpacing.md
            Layout.bottomMargin: VmSpacing.md
            text: view.model.searchText
            placeholderText: "Search guests..."
            accessibleName: "Search guests"
            onEdited: text => view.model.searchText = text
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
                id: guestsStatus
                readonly property bool failed: parent.state === GuestListViewModel.Failed
                anchors.fill: parent
                loading: parent.state === GuestListViewModel.Loading
                loadingText: "Loading guests..."
                showsMessage: guestsStatus.failed || parent.state === GuestListViewModel.Empty
                symbol: guestsStatus.failed ? "exclamationmark.triangle" : "person.2"
                message: guestsStatus.failed ? view.model.errorMessage : "No guests found"
                showsAction: guestsStatus.failed
                onActionClicked: view.model.retry()
            }

            ListView {
                id: list
                objectName: "guestList"
                visible: parent.state === GuestListViewModel.List
                anchors.fill: parent
                clip: true
                topMargin: VmSpacing.md
                bottomMargin: VmSpacing.md
                model: view.model.guests
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                activeFocusOnTab: true
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: "Guests"
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

                section.property: "honorary"
                // The list makes its section headings outside this file's context, which Qt 6.4
                // refuses for a component bound to this file: the heading has a file of its own.
                section.delegate: Qt.createComponent("GuestSectionHeading.qml", Component.PreferSynchronous, list)

                delegate: Item {
                    id: row
                    required property int index
                    required property string name
                    required property string episodesText
                    required property url avatarURL
                    required property int rank
                    required property bool honorary
                    required property string accessibleText
                    readonly property bool current: ListView.isCurrentItem
                    width: list.width
                    height: content.implicitHeight + 2 * VmSpacing.sm + 1

                    function open() {
                        view.model.selectGuest(row.index)
                    }

                    Accessible.role: Accessible.Button
                    Accessible.name: accessibleText
                    Accessible.onPressAction: row.open()

                    HoverRow {
                        anchors.fill: parent
                        anchors.bottomMargin: 1
                    }
                    RowLayout {
                        id: content
                        x: VmSpacing.xl
                        y: VmSpacing.sm
                        width: parent.width - 2 * VmSpacing.xl
                        spacing: VmSpacing.md
                        Label {
                            visible: !row.honorary
                            Layout.preferredWidth: 30
                            horizontalAlignment: Text.AlignRight
                            text: String(row.rank)
                            font: VmFont.headline
                            color: row.rank <= 3 ? VmColor.accent : VmColor.textTertiary
                        }
                        Avatar {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            source: row.avatarURL
                            placeholderSymbol: row.honorary ? "pawprint.fill" : "person.circle.fill"
                            placeholderColor: row.honorary ? VmColor.honoraryCast : VmColor.textTertiary
                            placeholderFill: row.honorary ? VmColor.honoraryCastBackground : VmColor.border
                            symbolSize: row.honorary ? 16 : 20
                            crops: true
                        }
                        Column {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                width: parent.width
                                text: row.name
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: VmFont.bodyMedium
                                color: VmColor.textPrimary
                            }
                            Label {
                                width: parent.width
                                text: row.episodesText
                                wrapMode: Text.Wrap
                                font: VmFont.caption
                                color: VmColor.textTertiary
                            }
                        }
                        SymbolImage {
                            visible: row.honorary
                            symbol: "pawprint.fill"
                            color: VmColor.honoraryCast
                            size: 14
                        }
                    }
                    Rectangle {
                        // No line after the last ranked row; every honorary row has one.
                        visible: row.honorary || row.index + 1 < view.model.guests.rankedCount
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: VmColor.border
                    }
                    FocusRing {
                        shown: row.current && list.activeFocus
                        spread: 0
                    }
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        cursorShape: Qt.PointingHandCursor
                        onClicked: mouse => {
                            list.currentIndex = row.index
                            if (mouse.button === Qt.RightButton)
                                menu.popup()
                            else
                                row.open()
                        }
                    }
                }

                // One menu for the list: the current row's link, from the pointer or the keyboard.
                ShareMenu {
                    id: menu
                    objectName: "guestMenu"
                    link: view.model.guestLinkAt(list.currentIndex)
                }
                function openCurrent() {
                    view.model.selectGuest(currentIndex)
                }
                function openMenuFromKeyboard() {
                    if (!currentItem)
                        return
                    menu.popup(currentItem, VmSpacing.xl, currentItem.height / 2)
                    menu.currentIndex = 0
                }
                Keys.onSpacePressed: openCurrent()
                Keys.onReturnPressed: openCurrent()
                Keys.onEnterPressed: openCurrent()
                Keys.onMenuPressed: openMenuFromKeyboard()
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                        openMenuFromKeyboard()
                        event.accepted = true
                    }
                }
            }
        }
    }
}
