pragma ComponentBehavior: Bound

import QtQuick

// Whether a picture has come within reach (`item`, `offset` below the top of `section`); once
// it has, it stays so. A picture is fetched once and never cancelled half-way because a section
// above it appeared or the dashboard reloaded.
QtObject {
    required property HomeSight sight
    property Item section
    property Item item
    property real offset
    readonly property bool inReach: section !== null && item !== null && sight.seen(section, item, offset)
    property bool reached: false
    onInReachChanged: if (inReach) reached = true
    Component.onCompleted: if (inReach) reached = true
}
