pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The five notification switches, each saved as soon as it changes; "Done" only closes.
Sheet {
    id: sheet
    property NotificationSettingsModel model

    objectName: "notificationSettingsSheet"
    width: 360
    height: 320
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
                text: "Notification Settings"
                font: VmFont.headline
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                id: doneButton
                objectName: "notificationSettingsDoneButton"
                text: "Done"
                contentItem: Label {
                    text: doneButton.text
                    font: VmFont.body
                    color: VmColor.accent
                }
                onClicked: sheet.close()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Spinner {
                anchors.centerIn: parent
                visible: !sheet.model || sheet.model.isLoading
            }
            Column {
                objectName: "notificationSwitches"
                visible: sheet.model !== null && !sheet.model.isLoading && sheet.model.hasSettings
                anchors.fill: parent
                anchors.margins: VmSpacing.lg
                spacing: VmSpacing.xs
                SettingSwitch { label: "Replies"; key: "notifyReplies" }
                SettingSwitch { label: "Likes & Votes"; key: "notifyLikes" }
                SettingSwitch { label: "Mentions"; key: "notifyMentions" }
                SettingSwitch { label: "Follows"; key: "notifyFollows" }
                SettingSwitch { label: "Admin"; key: "notifyAdmin" }
            }
        }
    }

    // A labelled switch bound to one of the model's five flags by name.
    component SettingSwitch: Switch {
        id: toggle
        required property string label
        required property string key
        width: parent.width
        text: label
        font: VmFont.body
        enabled: sheet.model.isEditable
        checked: sheet.model[key]
        onToggled: {
            sheet.model[key] = checked
            checked = Qt.binding(() => sheet.model[key])
        }
        Accessible.name: label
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
}
