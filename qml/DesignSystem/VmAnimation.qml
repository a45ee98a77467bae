pragma Singleton
import QtQuick

QtObject {
    id: animation
    // The one reduce-motion switch every animation of the app reads; the app sets it from its setting.
    property bool reduceMotion: false

    readonly property int standardDuration: 200
    readonly property int standardEasing: Easing.InOutQuad
    readonly property int hoverDuration: 180
    readonly property int hoverEasing: Easing.OutQuad

    // Every Spinner steps on this one clock, so any number of them costs the same few frames a
    // second; it runs only while one is shown and motion is allowed, or while one waits out its
    // delay (which it counts in ticks of this clock, drawing nothing meanwhile).
    readonly property int spinnerSteps: 8
    property int spinnerStep: 0
    property int spinnersShown: 0
    property int spinnersWaiting: 0
    signal spinnerTick()
    readonly property Timer spinnerClock: Timer {
        interval: 125
        repeat: true
        running: animation.spinnersShown > 0 && !animation.reduceMotion || animation.spinnersWaiting > 0
        onTriggered: {
            if (animation.spinnersShown > 0 && !animation.reduceMotion)
                animation.spinnerStep = (animation.spinnerStep + 1) % animation.spinnerSteps
            animation.spinnerTick()
        }
    }
}
