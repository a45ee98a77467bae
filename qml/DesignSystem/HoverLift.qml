pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A card that lifts under the pointer: it grows about its centre, its shadow deepens and, with
// `glowEnabled`, a gold halo appears. Its content fills it; the layout around it never moves.
Item {
    id: root

    property real liftScale: 1.02
    property bool glowEnabled: false
    // The corner radius of the card, which its shadows follow.
    property real radius: VmRadius.md
    readonly property bool isHovered: hover.hovered
    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height
    scale: isHovered && !VmAnimation.reduceMotion ? liftScale : 1.0

    MotionSafeAnimation on scale {
        NumberAnimation { duration: VmAnimation.hoverDuration; easing.type: VmAnimation.hoverEasing }
    }

    // Made only for cards that glow: a grid of cards that do not pays nothing for it. The halo
    // comes from its own file: Qt 6.4's Loader makes its item in a context of its own, which a
    // component bound to this file refuses.
    Loader {
        anchors.fill: body
        active: root.glowEnabled
        Component.onCompleted: setSource("HoverGlow.qml", { lift: root })
    }

    SoftShadow {
        objectName: "shadow"
        anchors.fill: body
        anchors.topMargin: y0
        anchors.bottomMargin: -y0
        property real y0: root.isHovered ? 6 : 2
        blur: root.isHovered ? 12 : 4
        cornerRadius: root.radius
        color: Qt.rgba(0, 0, 0, root.isHovered ? 0.4 : 0.3)
        MotionSafeAnimation on blur {
            NumberAnimation { duration: VmAnimation.hoverDuration; easing.type: VmAnimation.hoverEasing }
        }
        MotionSafeAnimation on y0 {
            NumberAnimation { duration: VmAnimation.hoverDuration; easing.type: VmAnimation.hoverEasing }
        }
        MotionSafeAnimation on color {
            ColorAnimation { duration: VmAnimation.hoverDuration; easing.type: VmAnimation.hoverEasing }
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
