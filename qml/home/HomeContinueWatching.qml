pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The dashboard's "Continue Watching": the episodes the member has begun, each with how far
// they watched, in a row that scrolls sideways; "Clear" forgets them.
Column {
    id: continueSection
    objectName: "continueWatchingSection"
    required property HomeViewModel model
    required property HomeSight sight
    spacing: VmSpacing.md

    HomeSectionHeader {
        width: parent.width
        title: "Continue Watching"
        actionText: "Clear"
        actionName: "Clear Continue Watching"
        actionColor: VmColor.textTertiary
        onAction: continueSection.model.clearHistory()
    }
    HomeStrip {
        id: continueStrip
        spacing: VmSpacing.md
        model: continueSection.model.continueWatching
        delegate: Pressable {
            id: tile
            objectName: "continueWatchingTile"
            required property int index
            required property string title
            required property url thumbnail
            required property real progress
            required property string accessibleName
            readonly property HomeReach reach: HomeReach {
                sight: continueSection.sight
                section: continueSection
                item: continueSection
            }
            width: 180
            height: tileColumn.implicitHeight
            ringRadius: VmRadius.sm
            Accessible.name: accessibleName
            onActivated: continueSection.model.selectContinueWatching(index)

            // The lift and its shadow follow the picture.
            Column {
                id: tileColumn
                width: 180
                spacing: VmSpacing.xs
                HoverLift {
                    width: 180
                    height: 135
                    liftScale: 1.02
                    glowEnabled: false
                    radius: VmRadius.sm
                    Rectangle {
                        id: tilePicture
                        width: 180
                        height: 135
                        radius: VmRadius.sm
                        color: VmColor.border
                        clip: true
                        Image {
                            anchors.fill: parent
                            source: tile.reach.reached ? tile.thumbnail : ""
                            asynchronous: true
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: width
                            sourceSize.height: height
                            visible: status === Image.Ready
                        }
                        // Drawn as far as the watched fraction reaches; the picture cuts off
                        // whatever lies past its edge.
                        Rectangle {
                            objectName: "progressBar"
                            visible: tile.progress > 0
                            anchors.left: parent.left
                            anchors.bottom: parent.bottom
                            height: 3
                            width: continueSection.model.progressBarWidth(tilePicture.width, tile.progress)
                            color: VmColor.accent
                        }
                    }
                }
                Label {
                    width: 180
                    text: tile.title
                    textFormat: Text.PlainText
                    font: VmFont.caption
                    color: VmColor.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
