pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// A dashboard section's title, with its one plain button ("View All", "Clear") at the trailing
// end when it has one.
RowLayout {
    id: header
    property string title
    property string actionText
    property color actionColor: VmColor.accent
    // For the keyboard and assistive technology: "View All" alone would not say of what.
    property string actionName: actionText
    signal action()

    spacing: VmSpacing.sm

    Label {
        text: header.title
        font: VmFont.headline
        color: VmColor.textSecondary
        Accessible.role: Accessible.Heading
    }
    Item { Layout.fillWidth: true }
    PlainButton {
        objectName: "sectionAction"
        visible: header.actionText !== ""
        text: header.actionText
        Accessible.name: header.actionName
        contentItem: Label {
            text: header.actionText
            font: VmFont.caption
            color: header.actionColor
        }
        onClicked: header.action()
    }
}
