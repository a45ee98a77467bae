pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// "Related Episodes": a row of cards that scrolls sideways; a card opens its episode.
Column {
    id: relatedSection
    required property PlayerViewModel model
    padding: VmSpacing.xl
    spacing: VmSpacing.md
    Label {
        text: "Related Episodes"
        font: VmFont.headline
        color: VmColor.textSecondary
    }
    Flickable {
        id: strip
        width: parent.width - 2 * VmSpacing.xl
        height: related.height
        contentWidth: related.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Every card is made at once; the strip is short.
        Row {
            id: related
            spacing: VmSpacing.md
            Repeater {
                model: relatedSection.model.relatedVideos
                delegate: Pressable {
                    id: relatedCard
                    objectName: "relatedCard"
                    required property int index
                    required property string title
                    required property url thumbnail
                    width: 200
                    height: relatedColumn.implicitHeight
                    Accessible.name: title
                    onActivated: relatedSection.model.selectRelated(index)
                    HoverRow {
                        anchors.fill: parent
                        Column {
                            id: relatedColumn
                            width: 200
                            spacing: VmSpacing.xs
                            Rectangle {
                                width: 200
                                height: 150
                                radius: VmRadius.sm
                                color: VmColor.border
                                clip: true
                                Image {
                                    anchors.fill: parent
                                    source: relatedCard.thumbnail
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                    visible: status === Image.Ready
                                }
                            }
                            Label {
                                width: 200
                                text: relatedCard.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: VmFont.caption
                                color: VmColor.textPrimary
                            }
                        }
                    }
                }
            }
        }
    }
}
