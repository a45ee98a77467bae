pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The topic's linked episode: display only.
Item {
    id: linked
    property TopicDetailViewModel model
    objectName: "linkedEpisode"
    visible: linked.model.hasLinkedEpisode
    width: parent.width
    height: visible ? linkedBox.height + VmSpacing.md : 0
    Rectangle {
        id: linkedBox
        x: VmSpacing.xl
        width: parent.width - 2 * VmSpacing.xl
        height: linkedRow.implicitHeight + 2 * VmSpacing.md
        radius: VmRadius.md
        color: VmColor.surface
        Row {
            id: linkedRow
            x: VmSpacing.md
            anchors.verticalCenter: parent.verticalCenter
            spacing: VmSpacing.md
            Rectangle {
                visible: linked.model.hasLinkedEpisodeThumbnail
                anchors.verticalCenter: parent.verticalCenter
                width: 120
                height: linkedThumb.status === Image.Ready
                        ? linkedThumb.paintedHeight : 90
                radius: VmRadius.sm
                color: VmColor.border
                clip: true
                Image {
                    id: linkedThumb
                    width: 120
                    source: linked.model.linkedEpisodeThumbnail
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    visible: status === Image.Ready
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: VmSpacing.xs
                width: linkedBox.width - 2 * VmSpacing.md
                       - (linked.model.hasLinkedEpisodeThumbnail ? 120 + VmSpacing.md : 0)
                Label {
                    text: "Linked Episode"
                    font: VmFont.caption
                    color: VmColor.textTertiary
                }
                Label {
                    objectName: "linkedEpisodeTitle"
                    width: parent.width
                    text: linked.model.linkedEpisodeTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: VmFont.bodyMedium
                    color: VmColor.textPrimary
                }
            }
        }
    }
}
