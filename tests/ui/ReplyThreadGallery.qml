import QtQuick
import Velmora

// The reply thread in each state, three columns wide; each panel is [{title, thread}].
Rectangle {
    id: gallery
    property var panels: []
    color: VmColor.background

    Flow {
        x: VmSpacing.xl
        y: VmSpacing.xl
        width: parent.width - 2 * VmSpacing.xl
        spacing: VmSpacing.xl

        Repeater {
            model: gallery.panels
            Column {
                id: panel
                required property var modelData
                width: 400
                spacing: VmSpacing.sm
                Text {
                    text: panel.modelData.title
                    color: VmColor.textTertiary
                    font: VmFont.caption
                }
                Rectangle {
                    width: parent.width
                    height: thread.height + 2 * VmSpacing.sm
                    color: "transparent"
                    border.color: VmColor.border
                    radius: VmRadius.sm
                    ExternalCommentReplyThread {
                        id: thread
                        x: VmSpacing.sm
                        y: VmSpacing.sm
                        width: parent.width - 2 * VmSpacing.sm
                        thread: panel.modelData.thread
                    }
                }
            }
        }
    }
}
