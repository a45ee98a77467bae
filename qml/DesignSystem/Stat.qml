pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A figure beside its symbol, in caption type: views, comments, a score.
Row {
    id: stat
    property string symbol
    property string text
    property color tint: VmColor.textSecondary
    property real symbolSize: 12
    spacing: 3
    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        symbol: stat.symbol
        size: stat.symbolSize
        color: stat.tint
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: stat.text
        font: VmFont.caption
        color: stat.tint
    }
}
