import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The title above the sidebar's tabs: the component its tab list makes its header from. It comes
// from a file of its own because the list makes its header outside the sidebar's context, where
// Qt 6.4 cannot make a component bound to the sidebar's file.
Component {
    Label {
        text: "Velmora"
        font: VmFont.title
        color: VmColor.textPrimary
        padding: VmSpacing.sm
        bottomPadding: VmSpacing.md
    }
}
