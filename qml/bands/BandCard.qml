pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// One band's tile: its picture fading into the page, the name, the genre and the episode
// count. It only draws; the grid attaches the click and the menu.
HoverLift {
    id: card

    property string name
    property string genre
    property bool hasGenre: genre !== ""
    property string episodeCount: "0"
    property url imageURL
    property string accessibleText

    liftScale: 1.025
    glowEnabled: false
    radius: VmRadius.md
    implicitWidth: 280
    implicitHeight: body.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: accessibleText

    Rectangle {
        id: body
        width: card.width
        implicitHeight: column.implicitHeight
        height: card.height
        radius: VmRadius.md
        color: VmColor.surface
        clip: true

        Column {
            id: column
            width: parent.width

            Item {
                width: parent.width
                height: 160
                clip: true

                Rectangle {
                    objectName: "bandPlaceholder"
                    anchors.fill: parent
                    color: VmColor.border
                    visible: image.status !== Image.Ready
                    SymbolImage {
                        anchors.centerIn: parent
                        // No address at all: the symbol, as for a picture that failed.
                        visible: image.status === Image.Error || image.status === Image.Null
                        symbol: "music.mic"
                        color: VmColor.textTertiary
                        size: 30
                    }
                    Spinner {
                        anchors.centerIn: parent
                        visible: image.status === Image.Loading
                        width: 16
                        height: 16
                    }
                }
                Image {
                    id: image
                    anchors.fill: parent
                    source: card.imageURL
                    asynchronous: true
                    cache: true
                    fillMode: Image.PreserveAspectCrop
                    // Decoded at the tile's size, not the picture's.
                    sourceSize.width: width
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 80
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop {
                            position: 1
                            color: Qt.rgba(VmColor.background.r, VmColor.background.g, VmColor.background.b, 0.9)
                        }
                    }
                }
            }

            Column {
                width: parent.width
                padding: VmSpacing.md
                spacing: VmSpacing.xs
                Label {
                    width: parent.width - 2 * VmSpacing.md
                    text: card.name
                    textFormat: Text.PlainText
                    font: VmFont.bodyMedium
                    color: VmColor.textPrimary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Row {
                    spacing: VmSpacing.sm
                    height: Math.max(genreCapsule.implicitHeight, episodes.implicitHeight)
                    Label {
                        id: genreCapsule
                        objectName: "genreCapsule"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.hasGenre
                        text: card.genre
                        textFormat: Text.PlainText
                        font.family: VmFont.systemFamily
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: VmColor.accent
                        leftPadding: VmSpacing.sm
                        rightPadding: VmSpacing.sm
                        topPadding: 2
                        bottomPadding: 2
                        background: Rectangle {
                            radius: height / 2
                            color: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.15)
                        }
                    }
                    Row {
                        id: episodes
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "play.circle"
                            color: VmColor.textSecondary
                            size: 12
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.episodeCount
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                    }
                }
            }
        }
    }
}
