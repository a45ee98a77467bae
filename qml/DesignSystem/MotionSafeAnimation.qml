pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A Behavior that animates only while reduce motion is off; otherwise the change happens at once.
// Use it as `MotionSafeAnimation on scale { NumberAnimation { … } }`.
Behavior {
    enabled: !VmAnimation.reduceMotion
}
