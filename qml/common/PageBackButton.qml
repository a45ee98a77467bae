pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The "Back" button of a detail page, over its top-left corner in every state.
PlainButton {
    id: backButton
    x: VmSpacing.md
    y: VmSpacing.md
    text: "Back"
    contentItem: Row {
        spacing: VmSpacing.xs
        leftPadding: VmSpacing.sm
        rightPadding: VmSpacing.sm
        topPadding: VmSpacing.xs
        bottomPadding: VmSpacing.xs
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.left"
            color: VmColor.textPrimary
            size: 12
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: backButton.text
            font: VmFont.bodyMedium
            color: VmColor.textPrimary
        }
    }
    background: Rectangle {
        radius: VmRadius.sm
        color: Qt.rgba(0, 0, 0, 0.55)
    }
}
