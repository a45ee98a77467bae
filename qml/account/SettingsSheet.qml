pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The settings sheet over the main window: account, notification switches, newsletter, blocked
// members, legal pages, version and updates, and the account's deletion.
Sheet {
    id: sheet
    required property VelmoraApp app
    // The model of this opening, unless one is given.
    property SettingsViewModel model: app ? app.makeSettingsViewModel(sheet) : null
    readonly property UpdateChecker updater: app ? app.updateChecker : null
    readonly property NotificationSettingsModel switches: model ? model.notificationSettings : null

    objectName: "settingsSheet"
    width: Math.max(450, Math.min(550, parent ? parent.width - 2 * VmSpacing.xl : 550))
    height: Math.max(400, Math.min(600, parent ? parent.height - 2 * VmSpacing.xl : 600))
    padding: 0
    background: Rectangle {
        color: VmColor.background
        radius: VmRadius.lg
        border.color: VmColor.border
    }
    onOpened: if (model) model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: VmSpacing.xl
            Label {
                text: "Settings"
                font: VmFont.title
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                id: closeButton
                objectName: "settingsCloseButton"
                text: "Close"
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: VmColor.border
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        symbol: "xmark"
                        size: 10
                        color: VmColor.textTertiary
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: sheet.close()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        ScrollView {
            id: scroll
            objectName: "settingsScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            ColumnLayout {
                width: scroll.availableWidth
                spacing: VmSpacing.xxl

                Section {
                    objectName: "accountSection"
                    Layout.topMargin: VmSpacing.xl
                    title: "Account"
                    InfoRow { visible: sheet.model.isSignedIn; label: "Email"; value: sheet.model.accountEmail }
                    InfoRow {
                        visible: sheet.model.isSignedIn
                        label: "Display Name"
                        value: sheet.model.accountDisplayName
                    }
                    Label {
                        visible: !sheet.model.isSignedIn
                        text: "Sign in to manage your account"
                        font: VmFont.body
                        color: VmColor.textTertiary
                    }
                }

                Section {
                    objectName: "notificationsSection"
                    visible: sheet.model.isSignedIn
                    title: "Notifications"
                    Spinner { visible: sheet.switches.isLoading }
                    ColumnLayout {
                        objectName: "settingsSwitches"
                        visible: !sheet.switches.isLoading && sheet.switches.hasSettings
                        Layout.fillWidth: true
                        spacing: VmSpacing.xs
                        SettingSwitch { label: "Replies"; key: "notifyReplies" }
                        SettingSwitch { label: "Likes & Upvotes"; key: "notifyLikes" }
                        SettingSwitch { label: "Mentions"; key: "notifyMentions" }
                        SettingSwitch { label: "New Followers"; key: "notifyFollows" }
                        SettingSwitch { label: "Admin Actions"; key: "notifyAdmin" }
                    }
                }

                Section {
                    objectName: "newsletterSection"
                    title: "Newsletter"
                    AccentSwitch {
                        id: newsletterSwitch
                        objectName: "newsletterSwitch"
                        text: "Subscribed to newsletter"
                        checked: sheet.model.isSubscribed
                        onToggled: {
                            sheet.model.isSubscribed = checked
                            checked = Qt.binding(() => sheet.model.isSubscribed)
                        }
                    }
                }

                Section {
                    objectName: "blockedUsersSection"
                    visible: sheet.model.blockedUsers.length > 0
                    title: "Blocked Users"
                    Repeater {
                        model: sheet.model.blockedUsers
                        delegate: RowLayout {
                            id: blocked
                            required property var modelData
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: blocked.modelData.name
                                textFormat: Text.PlainText
                                font: VmFont.body
                                color: VmColor.textPrimary
                                elide: Text.ElideRight
                            }
                            PlainButton {
                                id: unblockButton
                                objectName: "unblockButton"
                                text: "Unblock"
                                Accessible.name: "Unblock " + blocked.modelData.name
                                contentItem: Label { text: unblockButton.text; font: VmFont.caption; color: VmColor.accent }
                                onClicked: sheet.model.unblockUser(blocked.modelData.uid)
                            }
                        }
                    }
                }

                Section {
                    objectName: "legalSection"
                    title: "Legal"
                    LegalLink { text: "Privacy Policy"; path: "/privacy" }
                    LegalLink { text: "Terms of Service"; path: "/terms" }
                    LegalLink { text: "Data Deletion"; path: "/data-deletion" }
                }

                Section {
                    objectName: "aboutSection"
                    title: "About"
                    InfoRow { label: "Version"; value: sheet.model.version }
                    InfoRow { label: "Build"; value: sheet.model.build }
                    RowLayout {
                        spacing: VmSpacing.sm
                        PushButton {
                            id: checkButton
                            objectName: "checkForUpdatesButton"
                            text: sheet.updater && sheet.updater.isChecking ? "Checking..." : "Check for Updates"
                            enabled: !(sheet.updater && sheet.updater.isChecking)
                            font: VmFont.caption
                            palette.button: VmColor.accent
                            palette.buttonText: VmColor.background
                            contentItem: Row {
                                height: checkButton.availableHeight
                                spacing: VmSpacing.xs
                                Spinner {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: sheet.updater !== null && sheet.updater.isChecking
                                    width: 12
                                    height: 12
                                    color: VmColor.background
                                }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: checkButton.text
                                    font: checkButton.font
                                    color: VmColor.background
                                }
                            }
                            onClicked: sheet.model.checkForUpdates()
                        }
                        StatusLabel {
                            objectName: "upToDateStatus"
                            visible: sheet.model.updateStatus === SettingsViewModel.UpToDate
                            symbol: "checkmark.circle.fill"
                            text: "You're up to date"
                            tint: VmColor.systemGreen
                        }
                        StatusLabel {
                            objectName: "updateOfferedStatus"
                            visible: sheet.model.updateStatus === SettingsViewModel.UpdateOffered
                            symbol: "arrow.down.circle.fill"
                            text: "Version " + (sheet.updater ? sheet.updater.availableVersion : "") + " available"
                            tint: VmColor.accent
                        }
                        PushButton {
                            id: installButton
                            objectName: "installUpdateButton"
                            visible: sheet.model.updateStatus === SettingsViewModel.UpdateOffered
                            enabled: !(sheet.updater && sheet.updater.isChecking)
                            text: "Install & Restart"
                            font: VmFont.caption
                            palette.button: VmColor.accent
                            palette.buttonText: VmColor.background
                            // Plain text: the style's label would take the "&" for a mnemonic.
                            contentItem: Label {
                                text: installButton.text
                                textFormat: Text.PlainText
                                font: installButton.font
                                color: VmColor.background
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: sheet.model.installUpdate()
                        }
                        StatusLabel {
                            objectName: "checkFailedStatus"
                            visible: sheet.model.updateStatus === SettingsViewModel.CheckFailed
                            symbol: "exclamationmark.triangle.fill"
                            text: "Check failed \u2014 try again"
                            tint: VmColor.danger
                        }
                    }
                }

                Section {
                    objectName: "dangerZoneSection"
                    visible: sheet.model.isSignedIn
                    Layout.bottomMargin: VmSpacing.xl
                    title: "Danger Zone"
                    PlainButton {
                        id: deleteButton
                        objectName: "deleteAccountButton"
                        text: "Delete Account"
                        contentItem: Label { text: deleteButton.text; font: VmFont.body; color: VmColor.danger }
                        onClicked: deleteConfirm.open()
                    }
                }
            }
        }
    }

    FocusInView { flickable: scroll.contentItem as Flickable }

    AlertDialog {
        id: deleteConfirm
        objectName: "deleteConfirmAlert"
        title: "Delete Account"
        message: "This will permanently delete your account. Your public contributions (topics, comments) "
                 + "will be anonymized but preserved. This cannot be undone."
        acceptText: "Delete"
        rejectText: "Cancel"
        onAccepted: sheet.model.deleteAccount()
    }

    AlertDialog {
        objectName: "deleteFailedAlert"
        title: "Deletion Failed"
        message: sheet.model ? sheet.model.deleteErrorText : ""
        visible: sheet.model !== null && sheet.model.hasDeleteError
        // Any way of closing it clears the error, so it does not come back.
        onClosed: sheet.model.clearDeleteError()
    }

    component Section: ColumnLayout {
        property string title
        Layout.fillWidth: true
        Layout.leftMargin: VmSpacing.xl
        Layout.rightMargin: VmSpacing.xl
        spacing: VmSpacing.md
        Label {
            text: parent.title
            font: VmFont.headline
            color: VmColor.textSecondary
            Accessible.role: Accessible.Heading
        }
    }

    component InfoRow: RowLayout {
        id: info
        property string label
        property string value
        Layout.fillWidth: true
        Label { text: info.label; textFormat: Text.PlainText; font: VmFont.body; color: VmColor.textTertiary }
        Item { Layout.fillWidth: true }
        // A long value ends in an ellipsis rather than widening the sheet.
        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: info.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VmFont.body
            color: VmColor.textPrimary
        }
    }

    component AccentSwitch: Switch {
        id: toggle
        Layout.fillWidth: true
        font: VmFont.body
        palette.dark: VmColor.accent
        Accessible.name: text
        Keys.onReturnPressed: {
            toggle.toggle()
            toggle.toggled()
        }
        contentItem: Label {
            text: toggle.text
            font: toggle.font
            color: VmColor.textPrimary
            verticalAlignment: Text.AlignVCenter
            leftPadding: toggle.indicator.width + toggle.spacing
        }
        FocusRing { ownerRadius: 4 }
    }

    // One of the five notification switches, bound to its flag by name.
    component SettingSwitch: AccentSwitch {
        required property string label
        required property string key
        text: label
        enabled: sheet.switches.isEditable
        checked: sheet.switches[key]
        onToggled: {
            sheet.switches[key] = checked
            checked = Qt.binding(() => sheet.switches[key])
        }
    }

    component LegalLink: PlainButton {
        id: link
        property string path
        Layout.fillWidth: true
        contentItem: RowLayout {
            Label { text: link.text; font: VmFont.body; color: VmColor.accent }
            Item { Layout.fillWidth: true }
            SymbolImage { symbol: "arrow.up.right"; size: 10; color: VmColor.textTertiary }
        }
        onClicked: {
            const url = sheet.model.legalURL(link.path)
            if (String(url) !== "")
                LinkOpener.open(String(url))
        }
    }

    component StatusLabel: Row {
        id: status
        property string symbol
        property string text
        property color tint
        spacing: VmSpacing.xs
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: status.symbol
            size: 12
            color: status.tint
        }
        Label { text: status.text; font: VmFont.caption; color: status.tint }
    }
}
