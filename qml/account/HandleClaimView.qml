pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The handle claim sheet: the member picks a forum handle, checked as they type and saved with
// "Claim Handle". The model reports the claimed handle itself; the sheet only closes.
Sheet {
    id: sheet
    required property HandleClaimViewModel model

    objectName: "handleClaimSheet"
    width: 400
    padding: VmSpacing.xxl
    background: Rectangle {
        color: VmColor.background
        radius: VmRadius.lg
        border.color: VmColor.border
    }

    Connections {
        target: sheet.model
        function onDismissRequested() { sheet.close() }
    }

    ColumnLayout {
        width: parent.width
        spacing: VmSpacing.xl

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "@"
            font.family: VmFont.systemFamily
            font.pixelSize: 40
            color: VmColor.accent
            Accessible.ignored: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Claim Your Handle"
            font: VmFont.title
            color: VmColor.textPrimary
            Accessible.role: Accessible.Heading
        }
        Label {
            Layout.fillWidth: true
            text: "Choose a unique username to post in the Vaza Var"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: VmFont.body
            color: VmColor.textSecondary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: VmSpacing.xs

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: fieldRow.implicitHeight + 2 * VmSpacing.sm
                radius: 8
                color: VmColor.surface
                FocusRing {
                    shown: handleField.activeFocus
                    ownerRadius: 8
                }
                RowLayout {
                    id: fieldRow
                    anchors.fill: parent
                    anchors.margins: VmSpacing.sm
                    spacing: 2
                    Label {
                        text: "@"
                        font: VmFont.body
                        color: VmColor.textTertiary
                    }
                    TextField {
                        id: handleField
                        objectName: "handleField"
                        Layout.fillWidth: true
                        Accessible.name: "Handle"
                        placeholderText: "username"
                        placeholderTextColor: VmColor.textTertiary
                        font: VmFont.body
                        color: VmColor.textPrimary
                        background: null
                        padding: 0
                        text: sheet.model.handle
                        onTextEdited: sheet.model.handle = text
                        // Return does not save: only the button claims.
                    }
                }
            }

            RowLayout {
                objectName: "handleStatus"
                visible: sheet.model.status !== HandleClaimViewModel.NoStatus
                spacing: VmSpacing.xs
                readonly property color ink: sheet.model.status === HandleClaimViewModel.Available
                                             ? VmColor.systemGreen
                                             : sheet.model.status === HandleClaimViewModel.Checking
                                               ? VmColor.textTertiary : VmColor.systemRed
                Spinner {
                    visible: sheet.model.status === HandleClaimViewModel.Checking
                    color: VmColor.textTertiary
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                }
                SymbolImage {
                    visible: !sheet.model.isChecking
                    symbol: sheet.model.status === HandleClaimViewModel.Available
                            ? "checkmark.circle" : "xmark.circle"
                    color: parent.ink
                    size: 11
                }
                Label {
                    objectName: "handleStatusText"
                    text: sheet.model.statusText
                    font: VmFont.caption
                    color: parent.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Label {
            objectName: "handleError"
            Layout.fillWidth: true
            visible: sheet.model.errorMessage !== ""
            text: sheet.model.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VmFont.caption
            color: VmColor.systemRed
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: VmSpacing.md
            PlainButton {
                id: cancelButton
                objectName: "claimCancelButton"
                text: "Cancel"
                onClicked: sheet.close()
                contentItem: Label { text: cancelButton.text; font: VmFont.body; color: VmColor.textTertiary }
            }
            PushButton {
                objectName: "claimButton"
                text: "Claim Handle"
                enabled: sheet.model.canClaim
                opacity: enabled ? 1 : 0.4
                palette.button: VmColor.accent
                palette.buttonText: VmColor.background
                onClicked: sheet.model.claim()
            }
        }
    }
}
