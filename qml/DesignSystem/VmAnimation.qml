pragma Singleton
import QtQuick

QtObject {
    // The one reduce-motion switch every animation of the app reads; the app sets it from its setting.
    property bool reduceMotion: false

    readonly property int standardDuration: 200
    readonly property int standardEasing: Easing.InOutQuad
    readonly property int hoverDuration: 180
    readonly property int hoverEasing: Easing.OutQuad
}
