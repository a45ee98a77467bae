import QtQuick
import Velmora

// The line between the sidebar and the detail area: the component the content view's split makes
// its handle from. It comes from a file of its own because the split makes its handle outside the
// content view's context, where Qt 6.4 cannot make a component bound to the content view's file.
Component {
    Rectangle {
        implicitWidth: 1
        color: VmColor.border
    }
}
