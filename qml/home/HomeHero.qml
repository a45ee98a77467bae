pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The newest episode, large: its title over the artwork, the views and fires under it. The
// whole block, its title included, is one button that opens the episode.
Pressable {
    id: hero

    property string title
    property string description
    property url thumbnail
    property string viewsText
    property string firesText
    property string accessibleName

    implicitHeight: column.implicitHeight
    ringRadius: VmRadius.lg
    Accessible.name: accessibleName

    // The lift and its shadow follow the card; the title above it is part of the button only.
    Column {
        id: column
        width: hero.width
        spacing: VmSpacing.md

        Label {
            text: "Latest Episode"
            font: VmFont.headline
            color: VmColor.textSecondary
        }

        HoverLift {
            width: parent.width
            height: card.height
            liftScale: 1.01
            glowEnabled: true
            radius: VmRadius.lg

            Rectangle {
                id: card
                objectName: "heroCard"
                width: parent.width
                height: art.height
                radius: VmRadius.lg
                color: VmColor.surface
                clip: true

                Item {
                    id: art
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 900)
                    height: Math.round(width * 9 / 16)

                    // Until the picture is there, and in its place when it fails or is missing.
                    // The spinner turns only while the picture loads: one that has failed is
                    // not coming, and a spinner left turning would redraw the window for ever.
                    Rectangle {
                        anchors.fill: parent
                        visible: image.status !== Image.Ready
                        color: VmColor.border
                        Spinner {
                            objectName: "heroSpinner"
                            anchors.centerIn: parent
                            running: image.status === Image.Loading
                            width: 32
                            height: 32
                        }
                    }
                    // Decoded no larger than the card and no larger than the file: a
                    // thumbnail smaller than the card is enlarged as it is drawn, not held in
                    // memory at the card's size (a fitting fill mode would decode it enlarged).
                    // Stretch decodes it in its own proportions, which are fitted here.
                    Image {
                        id: image
                        objectName: "heroImage"
                        anchors.centerIn: parent
                        width: implicitHeight > 0 ? Math.min(parent.width, parent.height * implicitWidth / implicitHeight) : 0
                        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                        source: hero.thumbnail
                        asynchronous: true
                        fillMode: Image.Stretch
                        sourceSize.width: parent.width
                        sourceSize.height: parent.height
                    }
                    // The shade the text stands on: clear down to 35 % of the height, then
                    // darkening to the card's surface at the bottom.
                    Rectangle {
                        y: Math.round(parent.height * 0.35)
                        width: parent.width
                        height: parent.height - y
                        gradient: Gradient {
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 1 / 3; color: "transparent" }
                            GradientStop {
                                position: 2 / 3
                                color: Qt.rgba(VmColor.surface.r, VmColor.surface.g, VmColor.surface.b, 0.8)
                            }
                            GradientStop { position: 1; color: VmColor.surface }
                        }
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 72
                        height: 72
                        radius: 36
                        color: Qt.rgba(0, 0, 0, 0.45)
                        SymbolImage {
                            anchors.centerIn: parent
                            // Optically centred: the triangle's weight sits left of its box.
                            anchors.horizontalCenterOffset: 3
                            symbol: "play.fill"
                            size: 32
                            color: "white"
                        }
                    }
                    Column {
                        objectName: "heroText"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width
                        padding: VmSpacing.lg
                        spacing: VmSpacing.xs

                        Label {
                            objectName: "heroTitle"
                            width: parent.width - 2 * VmSpacing.lg
                            horizontalAlignment: Text.AlignHCenter
                            text: hero.title
                            textFormat: Text.PlainText
                            font: VmFont.display
                            color: "white"
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "heroDescription"
                            visible: hero.description !== ""
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(parent.width - 2 * VmSpacing.lg, 600)
                            horizontalAlignment: Text.AlignHCenter
                            text: hero.description
                            textFormat: Text.PlainText
                            font: VmFont.caption
                            color: Qt.rgba(1, 1, 1, 0.8)
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: VmSpacing.lg
                            Stat { symbol: "eye"; text: hero.viewsText; objectName: "heroViews"; spacing: VmSpacing.xs; symbolSize: 11; tint: Qt.rgba(1, 1, 1, 0.65) }
                            Stat { symbol: "flame"; text: hero.firesText; objectName: "heroFires"; spacing: VmSpacing.xs; symbolSize: 11; tint: Qt.rgba(1, 1, 1, 0.65) }
                        }
                    }
                }
            }
        }
    }
}
