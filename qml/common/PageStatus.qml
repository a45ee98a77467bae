pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// What a page shows in place of its content: a spinner with its text while it loads, or a
// message under a symbol (the error, or what an empty list says) with a button below it,
// "Retry" unless the page says otherwise. Fill the area the content takes.
Item {
    id: status
    property bool loading
    property string loadingText
    property bool showsMessage
    property string message
    property string symbol: "exclamationmark.triangle"
    property string actionText: "Retry"
    property bool showsAction: true
    // The keyboard focus goes to the button whenever it shows.
    property bool actionTakesFocus
    signal actionClicked()

    property real spinnerSize: 48
    property real symbolSize: 40
    property font messageFont: VmFont.body
    property real maxMessageWidth: 480

    // Names of the parts, for tests and for pages that look them up.
    property string loadingName
    property string messageColumnName
    property string messageName
    property string actionName: "retryButton"

    Column {
        objectName: status.loadingName
        visible: status.loading
        anchors.centerIn: parent
        spacing: VmSpacing.md
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: status.spinnerSize
            height: status.spinnerSize
        }
        Label {
            text: status.loadingText
            font: VmFont.body
            color: VmColor.textSecondary
        }
    }

    Column {
        objectName: status.messageColumnName
        visible: status.showsMessage
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * VmSpacing.xl, status.maxMessageWidth)
        spacing: VmSpacing.md
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: status.symbol
            color: VmColor.textTertiary
            size: status.symbolSize
        }
        Label {
            objectName: status.messageName
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: status.message
            font: status.messageFont
            color: VmColor.textSecondary
        }
        PushButton {
            objectName: status.actionName
            anchors.horizontalCenter: parent.horizontalCenter
            visible: status.showsAction
            focus: status.actionTakesFocus && parent.visible
            text: status.actionText
            palette.button: VmColor.accent
            palette.buttonText: VmColor.background
            onClicked: status.actionClicked()
        }
    }
}
