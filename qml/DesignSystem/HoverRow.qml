pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A row that lights up under the pointer with a rounded grey background behind its whole frame.
Item {
    id: root

    readonly property bool isHovered: hover.hovered
    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        radius: VmRadius.sm
        color: root.isHovered ? VmColor.hoverHighlight : "transparent"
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
