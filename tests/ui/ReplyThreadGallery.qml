import QtQuick
import Velmora
import "LayoutChecks.js" as Checks

// The reply thread in each state, three columns wide; each panel is [{title, thread}].
Rectangle {
    id: gallery
    property var panels: []
    color: VmColor.background

    // Panels side by side without overlap; each thread inside its box, its rows stacked in
    // order, and a thread with nothing to offer taking no room.
    function layoutProblems() {
        const panels = Checks.shownChildren(flow)
        let faults = Checks.overlapping(panels, "panels").concat(Checks.outside(flow, "panels"))
        for (const panel of panels) {
            const name = panel.modelData.title
            const model = panel.modelData.thread
            const rows = Checks.shownDescendants(panel.thread).filter(item => item.objectName === "replyRow")
            faults = faults.concat(Checks.outside(panel.box, name), Checks.overlapping(rows, name))
            for (let i = 1; i < rows.length; ++i)
                faults = faults.concat(Checks.expect(Checks.rectOf(rows[i]).y > Checks.rectOf(rows[i - 1]).y,
                                                     name + ": row " + i + " out of order"))
            if (model.shownCount === 0 && !model.isSignedIn)
                faults = faults.concat(Checks.expect(panel.thread.height === 0, name + ": takes room"))
        }
        return faults
    }

    Flow {
        id: flow
        x: VmSpacing.xl
        y: VmSpacing.xl
        width: parent.width - 2 * VmSpacing.xl
        spacing: VmSpacing.xl

        Repeater {
            model: gallery.panels
            Column {
                id: panel
                required property var modelData
                readonly property Item box: box
                readonly property Item thread: thread
                width: 400
                spacing: VmSpacing.sm
                Text {
                    text: panel.modelData.title
                    color: VmColor.textTertiary
                    font: VmFont.caption
                }
                Rectangle {
                    id: box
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
