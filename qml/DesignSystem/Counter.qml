pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A count under a topic, comment or discussion: a small symbol and the figure, in the quietest
// text colour.
Row {
    id: counter
    property string symbol
    property string value
    spacing: VmSpacing.xs
    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        symbol: counter.symbol
        size: 11
        color: VmColor.textTertiary
    }
    Label {
        text: counter.value
        font: VmFont.caption
        color: VmColor.textTertiary
    }
}
