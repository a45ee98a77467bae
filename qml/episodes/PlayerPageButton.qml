pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A plain-style button of the episode page: a symbol and a text in one tint; the text is its
// name.
PlainButton {
    id: button
    property string symbol
    property int iconSize: 14
    property color tint
    padding: 2
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Row {
        spacing: VmSpacing.xs
        SymbolImage {
            visible: button.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.symbol
            size: button.iconSize
            color: button.tint
        }
        Label {
            visible: button.text !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.tint
        }
    }
}
