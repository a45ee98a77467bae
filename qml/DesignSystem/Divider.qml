pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A hairline between the sections of a page, across its parent's width.
Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: VmColor.border
}
