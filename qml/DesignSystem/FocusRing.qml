pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The ring every focusable control shows while the keyboard focus is on it: a gold outline
// just outside its owner's edge. Put one inside each control; a control that takes focus on a
// click as well shows it only for keyboard focus (`visualFocus`).
Rectangle {
    property Item target: parent
    readonly property Control control: target as Control
    property bool shown: control ? control.visualFocus : target ? target.activeFocus : false
    // The owner's corner radius; the ring follows it at its distance.
    property real ownerRadius: VmRadius.sm
    // How far outside the owner's edge the ring lies; 0 draws it on the edge, for owners that
    // fill a clipping list.
    property real spread: 3

    objectName: "focusRing"
    anchors.fill: target
    anchors.margins: -spread
    radius: ownerRadius + spread
    color: "transparent"
    border.width: 2
    border.color: VmColor.accent
    visible: shown
    z: 1
}
