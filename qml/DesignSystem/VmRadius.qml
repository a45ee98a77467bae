pragma Singleton
import QtQuick

QtObject {
    readonly property real sm: 6
    readonly property real md: 10
    readonly property real lg: 16
    // Not infinite: a rectangle clamps it to half its height, so anything shorter than 1998 gets round ends.
    readonly property real pill: 999
}
