pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The app's busy indicator: a ring of dots whose brightest one steps round, a whole turn a
// second. It moves in steps on VmAnimation's shared clock rather than every screen refresh, as
// each frame redraws the whole window under software rendering; with reduce motion it stands
// still. With a `delay` it shows nothing until it has been wanted that long, so a wait that ends
// sooner draws no spinner and makes no frame.
Item {
    id: spinner

    property bool running: true
    property color color: VmColor.textSecondary
    // Milliseconds, counted in ticks of the shared clock, before the spinner shows; it waits again
    // each time it is hidden or stopped.
    property int delay: 0
    readonly property bool wanted: running && visible
    readonly property int delayTicks: Math.ceil(delay / VmAnimation.spinnerClock.interval)
    property int ticksLeft: delayTicks
    readonly property bool waiting: wanted && ticksLeft > 0
    readonly property bool turning: wanted && ticksLeft <= 0
    onWantedChanged: if (!wanted) ticksLeft = delayTicks

    implicitWidth: 28
    implicitHeight: 28
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    // Counted on the clock while it turns, so the clock stops once no spinner shows.
    property bool counted: false
    property bool countedWaiting: false
    function recount() {
        if (turning !== counted) {
            VmAnimation.spinnersShown += turning ? 1 : -1
            counted = turning
        }
        if (waiting !== countedWaiting) {
            VmAnimation.spinnersWaiting += waiting ? 1 : -1
            countedWaiting = waiting
        }
    }
    onTurningChanged: recount()
    onWaitingChanged: recount()
    Component.onCompleted: recount()
    Component.onDestruction: {
        if (counted)
            VmAnimation.spinnersShown -= 1
        if (countedWaiting)
            VmAnimation.spinnersWaiting -= 1
    }
    Connections {
        target: VmAnimation
        enabled: spinner.waiting
        function onSpinnerTick() { spinner.ticksLeft -= 1 }
    }

    Item {
        id: ring
        readonly property real size: Math.min(spinner.width, spinner.height)
        readonly property real dot: Math.max(2, size / 5)
        anchors.centerIn: parent
        width: size
        height: size
        visible: spinner.running && spinner.ticksLeft <= 0
        // Still while it is not shown, so the clock's steps make no frame for it.
        rotation: spinner.turning ? VmAnimation.spinnerStep * 360 / VmAnimation.spinnerSteps : 0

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
