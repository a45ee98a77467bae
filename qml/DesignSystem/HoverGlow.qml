pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The gold halo of a glowing `HoverLift`, which loads it by address with the card as `lift`:
// it follows the card's corners and lights up while the pointer is over it.
SoftShadow {
    required property HoverLift lift

    objectName: "glow"
    cornerRadius: lift.radius
    blur: 16
    color: lift.isHovered ? Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.2)
                          : "transparent"
    MotionSafeAnimation on color {
        ColorAnimation { duration: VmAnimation.hoverDuration; easing.type: VmAnimation.hoverEasing }
    }
}
