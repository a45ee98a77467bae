pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A horizontal rule in member-written markup: a hairline with a little room above and below.
Item {
    id: rule
    implicitHeight: 1 + 2 * VmSpacing.sm
    Rectangle {
        y: VmSpacing.sm
        width: rule.width
        height: 1
        color: VmColor.border
    }
}
