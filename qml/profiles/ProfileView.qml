pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The member's own profile, as a sheet over the window: the avatar with its photo control, the
// name and handle, one save per field (Return, or "Save" under the bio), the counts and badges.
Sheet {
    id: sheet
    // The sidebar's model makes the sheet's own model unless one is given.
    property SidebarModel sidebar
    property ProfileViewModel model: sidebar ? sidebar.makeProfileViewModel(sheet) : null

    objectName: "profileSheet"
    width: 440
    height: 580
    padding: 0
    background: Rectangle {
        color: VmColor.background
        radius: VmRadius.lg
        border.color: VmColor.border
    }

    onOpened: if (sheet.model) sheet.model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: VmSpacing.xl
            spacing: VmSpacing.sm
            Label {
                text: "Edit Profile"
                font: VmFont.headline
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "profileSuccess"
                visible: text !== ""
                text: sheet.model.successMessage
                font: VmFont.caption
                color: VmColor.systemGreen
            }
            PlainButton {
                id: doneButton
                objectName: "profileDoneButton"
                text: "Done"
                leftPadding: VmSpacing.md
                rightPadding: VmSpacing.md
                topPadding: VmSpacing.sm
                bottomPadding: VmSpacing.sm
                contentItem: Label { text: doneButton.text; font: VmFont.caption; color: VmColor.background }
                background: Rectangle { radius: height / 2; color: VmColor.accent }
                onClicked: sheet.close()
            }
        }

        Label {
            objectName: "profileError"
            visible: text !== ""
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.bottomMargin: VmSpacing.sm
            text: sheet.model.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VmFont.caption
            color: VmColor.systemRed
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: VmColor.border }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Spinner {
                visible: sheet.model.isLoading
                anchors.centerIn: parent
                width: 32
                height: 32
            }

            ScrollView {
                id: scroller
                objectName: "profileScroll"
                visible: !sheet.model.isLoading
                anchors.fill: parent
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                ColumnLayout {
                    x: VmSpacing.xxl
                    width: scroller.availableWidth - 2 * VmSpacing.xxl
                    spacing: VmSpacing.xl

                    Item { Layout.preferredHeight: VmSpacing.xxl - VmSpacing.xl }

                    // A long name or handle ends in an ellipsis, so the form keeps to the sheet.
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: VmSpacing.lg
                        Item {
                            implicitWidth: 64
                            implicitHeight: 64
                            Avatar {
                                objectName: "profileAvatar"
                                anchors.fill: parent
                                source: sheet.model.avatarURL
                                symbolSize: 28
                                plainUntilLoaded: true
                            }
                            IconButton {
                                objectName: "avatarButton"
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                text: "Change Profile Photo"
                                symbol: "camera.fill"
                                symbolSize: 11
                                color: VmColor.background
                                padding: 5
                                background: Rectangle { radius: width / 2; color: VmColor.accent }
                                onClicked: picker.open()
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: VmSpacing.xs
                            Label {
                                Layout.fillWidth: true
                                text: sheet.model.displayName !== "" ? sheet.model.displayName : "No name set"
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: VmFont.headline
                                color: VmColor.textPrimary
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: sheet.model.handle !== ""
                                text: "@" + sheet.model.handle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: VmFont.caption
                                color: VmColor.textSecondary
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: VmSpacing.md
                        ProfileField {
                            objectName: "displayNameField"
                            label: "Display Name"
                            text: sheet.model.displayName
                            onTextEdited: sheet.model.displayName = text
                            onAccepted: sheet.model.saveDisplayName()
                        }
                        ProfileField {
                            objectName: "handleField"
                            label: "Handle"
                            text: sheet.model.handle
                            onTextEdited: sheet.model.handle = text
                            onAccepted: sheet.model.saveHandle()
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: VmSpacing.xs
                            Label { text: "Bio"; font: VmFont.caption; color: VmColor.textSecondary }
                            Item {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 80
                                ScrollView {
                                    anchors.fill: parent
                                    background: Rectangle {
                                        radius: 8
                                        color: VmColor.surface
                                        FocusRing {
                                            shown: bioEditor.activeFocus
                                            ownerRadius: 8
                                        }
                                    }
                                    TextArea {
                                        id: bioEditor
                                        objectName: "bioEditor"
                                        Accessible.name: "Bio"
                                        wrapMode: TextEdit.Wrap
                                        textFormat: TextEdit.PlainText
                                        font: VmFont.body
                                        color: VmColor.textPrimary
                                        padding: VmSpacing.sm
                                        rightPadding: VmSpacing.sm + 40
                                        background: null
                                        text: sheet.model.bio
                                        onTextChanged: if (text !== sheet.model.bio) sheet.model.bio = text
                                        // Return starts a new line; Tab leaves the field as everywhere else.
                                        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                                    }
                                }
                                PlainButton {
                                    id: saveBio
                                    objectName: "saveBioButton"
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    padding: VmSpacing.sm
                                    text: "Save"
                                    contentItem: Label { text: saveBio.text; font: VmFont.caption; color: VmColor.accent }
                                    onClicked: sheet.model.saveBio()
                                }
                            }
                        }
                        ProfileField {
                            objectName: "favoriteBandField"
                            label: "Favorite Band"
                            text: sheet.model.favoriteBand
                            onTextEdited: sheet.model.favoriteBand = text
                            onAccepted: sheet.model.saveProfileFields()
                        }
                        ProfileField {
                            objectName: "favoriteGenreField"
                            label: "Favorite Genre"
                            text: sheet.model.favoriteGenre
                            onTextEdited: sheet.model.favoriteGenre = text
                            onAccepted: sheet.model.saveProfileFields()
                        }
                    }

                    RowLayout {
                        visible: sheet.model.hasProfile
                        spacing: VmSpacing.xxl
                        Count { number: sheet.model.followerCount; label: "Followers" }
                        Count { number: sheet.model.followingCount; label: "Following" }
                    }

                    ColumnLayout {
                        visible: sheet.model.hasProfile && sheet.model.badgeLabels.length > 0
                        Layout.fillWidth: true
                        spacing: VmSpacing.sm
                        Label { text: "Badges"; font: VmFont.caption; color: VmColor.textSecondary }
                        // One line: long labels share it and end in an ellipsis.
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: VmSpacing.sm
                            Repeater {
                                model: sheet.model.badgeLabels
                                delegate: Label {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    Layout.maximumWidth: Math.ceil(implicitWidth)
                                    text: modelData
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: VmFont.caption
                                    color: VmColor.accent
                                    leftPadding: VmSpacing.sm
                                    rightPadding: VmSpacing.sm
                                    topPadding: 4
                                    bottomPadding: 4
                                    background: Rectangle { radius: height / 2; color: VmColor.border }
                                }
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }

                    Item { Layout.preferredHeight: VmSpacing.xxl - VmSpacing.xl }
                }
            }
        }
    }

    FocusInView { flickable: scroller.contentItem as Flickable }

    PhotoFileDialog {
        id: picker
        title: "Choose a profile photo"
        onPicked: files => sheet.model.uploadAvatar(files[0])
    }

    component ProfileField: ColumnLayout {
        id: profileField
        property string label
        property alias text: field.text
        signal textEdited()
        signal accepted()
        Layout.fillWidth: true
        spacing: VmSpacing.xs
        Label { text: profileField.label; font: VmFont.caption; color: VmColor.textSecondary }
        TextField {
            id: field
            Layout.fillWidth: true
            Accessible.name: profileField.label
            placeholderText: profileField.label
            placeholderTextColor: VmColor.textTertiary
            font: VmFont.body
            color: VmColor.textPrimary
            padding: VmSpacing.sm
            background: Rectangle { radius: 8; color: VmColor.surface }
            onTextEdited: profileField.textEdited()
            onAccepted: profileField.accepted()
            FocusRing { shown: field.activeFocus; ownerRadius: 8 }
        }
    }

    component Count: ColumnLayout {
        property string number
        property string label
        spacing: 2
        Label { Layout.alignment: Qt.AlignHCenter; text: parent.number; font: VmFont.headline; color: VmColor.textPrimary }
        Label { Layout.alignment: Qt.AlignHCenter; text: parent.label; font: VmFont.caption; color: VmColor.textTertiary }
    }
}
