pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora

// The sidebar's tile of the episode watched last: its picture, title and progress; a click
// opens it.
Pressable {
    id: tileButton
    objectName: "continueWatching"
    required property SidebarModel model
    readonly property var tile: model.continueWatching

    height: tileBody.height
    Accessible.name: "Continue Watching: " + (tileButton.tile !== undefined ? tileButton.tile.title : "")
    onActivated: tileButton.model.openContinueWatching()

    HoverLift {
        anchors.fill: parent
        liftScale: 1.02
        glowEnabled: true
        radius: VmRadius.sm

        Rectangle {
            id: tileBody
            width: parent.width
            height: tileRow.height + 2 * VmSpacing.sm
            radius: VmRadius.sm
            color: VmColor.surface

            Row {
                id: tileRow
                x: VmSpacing.sm
                anchors.verticalCenter: parent.verticalCenter
                spacing: VmSpacing.sm

                Rectangle {
                    readonly property url source: tileButton.tile !== undefined ? tileButton.tile.thumbnail : ""
                    visible: String(source) !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 36
                    radius: 4
                    clip: true
                    color: VmColor.border
                    Image {
                        anchors.fill: parent
                        // Only web addresses are loaded; anything else keeps the grey frame.
                        source: /^https?:/i.test(String(parent.source)) ? parent.source : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        visible: status === Image.Ready
                    }
                }
                Column {
                    id: tileText
                    anchors.verticalCenter: parent.verticalCenter
                    width: tileBody.width - 2 * VmSpacing.sm - (tileRow.children[0].visible ? 48 + tileRow.spacing : 0)
                    spacing: 2
                    Label {
                        width: parent.width
                        text: tileButton.tile !== undefined ? tileButton.tile.title : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: VmFont.caption
                        color: VmColor.textPrimary
                    }
                    Rectangle {
                        width: parent.width
                        height: 3
                        radius: 1.5
                        color: VmColor.border
                        Rectangle {
                            width: parent.width * (tileButton.tile !== undefined ? tileButton.tile.progress : 0)
                            height: parent.height
                            radius: 1.5
                            gradient: VmColor.accentGradient
                        }
                    }
                }
            }
        }
    }
}
