pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The rank of a card in the ranked orders, as a gold pill. The episode grid loads it by address
// for the ranked cards only.
Label {
    required property int rank
    text: "#" + rank
    font.family: VmFont.systemFamily
    font.pixelSize: 11
    font.bold: true
    color: VmColor.background
    leftPadding: 6
    rightPadding: 6
    topPadding: 2
    bottomPadding: 2
    background: Rectangle { radius: height / 2; color: VmColor.accent }
}
