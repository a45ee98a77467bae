pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora

// A modal alert: title, plain-text message, one or two buttons. While open it holds the
// keyboard focus, starting on the accepting button with its ring showing; Escape closes it as its
// cancel button would (or as "OK" when it has only that), and the focus then goes back to where
// it was.
Dialog {
    id: alert
    property string message
    property string acceptText: "OK"
    property string rejectText: ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: 380
    padding: VmSpacing.xl
    closePolicy: Popup.CloseOnEscape
    onOpened: acceptButton.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        color: VmColor.surface
        radius: VmRadius.md
        border.color: VmColor.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    header: Label {
        text: alert.title
        font: VmFont.headline
        color: VmColor.textPrimary
        padding: VmSpacing.xl
        bottomPadding: 0
    }
    contentItem: Label {
        text: alert.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VmFont.body
        color: VmColor.textSecondary
    }
    // A row rather than a layout: the alert is compiled at start-up, and layouts are a
    // module of their own to load.
    footer: Item {
        implicitHeight: buttons.implicitHeight + VmSpacing.lg
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: VmSpacing.lg
            spacing: VmSpacing.sm
            PushButton {
                objectName: "rejectButton"
                visible: alert.rejectText !== ""
                text: alert.rejectText
                onClicked: alert.reject()
            }
            PushButton {
                id: acceptButton
                objectName: "acceptButton"
                text: alert.acceptText
                highlighted: true
                // The default action stands out: the accent fill, dark text on it.
                palette.dark: VmColor.accent
                palette.brightText: VmColor.background
                onClicked: alert.accept()
            }
        }
    }
}
