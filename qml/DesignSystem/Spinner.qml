pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The app's busy indicator: a ring of dots whose brightest one steps round, a whole turn a
// second. It moves in steps on VmAnimation's shared clock rather than every screen refresh, as
// each frame redraws the whole window under software rendering; with reduce motion it stands
// still.
Item {
    id: spinner

    property bool running: true
    property color color: VmColor.textSecondary
    readonly property bool turning: running && visible

    implicitWidth: 28
    implicitHeight: 28
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    // Counted on the clock while it turns, so the clock stops once no spinner shows.
    property bool counted: false
    function recount() {
        if (turning === counted)
            return
        VmAnimation.spinnersShown += turning ? 1 : -1
        counted = turning
    }
    onTurningChanged: recount()
    Component.onCompleted: recount()
    Component.onDestruction: if (counted) VmAnimation.spinnersShown -= 1

    Item {
        id: ring
        readonly property real size: Math.min(spinner.width, spinner.height)
        readonly property real dot: Math.max(2, size / 5)
        anchors.centerIn: parent
        width: size
        height: size
        visible: spinner.running
        rotation: VmAnimation.spinnerStep * 360 / VmAnimation.spinnerSteps

        // The dots read the spinner's ids, which Qt 6.4's lint does not follow into a delegate.
        Repeater {
            model: VmAnimation.spinnerSteps
            Rectangle {
                required property int index
                readonly property real angle: 2 * Math.PI * index / VmAnimation.spinnerSteps
                readonly property real reach: (ring.size - ring.dot) / 2
                x: ring.size / 2 + reach * Math.sin(angle) - width / 2
                y: ring.size / 2 - reach * Math.cos(angle) - height / 2
                width: ring.dot
                height: ring.dot
                radius: width / 2
                color: spinner.color
                // The dot at the top leads; the ones behind it fade.
                opacity: 1 - 0.8 * ((VmAnimation.spinnerSteps - index) % VmAnimation.spinnerSteps)
                                 / VmAnimation.spinnerSteps
            }
        }
    }
}
