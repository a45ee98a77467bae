pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// What a detail page shows before it has its record: a spinner with its text, or the error
// with "Retry".
Item {
    id: status
    property bool loading
    property string loadingText
    property bool failed
    property string errorMessage
    signal retry()

    Column {
        visible: status.loading
        anchors.centerIn: parent
        spacing: VmSpacing.md
        Spinner { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48 }
        Label {
            text: status.loadingText
            font: VmFont.body
            color: VmColor.textSecondary
        }
    }

    Column {
        visible: status.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * VmSpacing.xl, 480)
        spacing: VmSpacing.md
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "exclamationmark.triangle"
            color: VmColor.textTertiary
            size: 40
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: status.errorMessage
            font: VmFont.body
            color: VmColor.textSecondary
        }
        PushButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            palette.button: VmColor.accent
            palette.buttonText: VmColor.background
            onClicked: status.retry()
        }
    }
}
