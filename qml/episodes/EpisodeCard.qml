import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// One episode's tile: thumbnail with the member's watch state, band and guest chips, title and
// counts. It only draws; the screen around it attaches the click and the menu.
HoverLift {
    id: card

    property string title
    property url thumbnail
    property real progress: 0
    property string bandName
    property string guestText
    property string viewCountText: "0"
    property string likeCountText: "0"
    property string accessibleText

    liftScale: 1.025
    glowEnabled: false
    radius: VmRadius.md
    implicitWidth: 320
    implicitHeight: body.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: accessibleText

    Item {
        id: body
        width: card.width
        implicitHeight: column.implicitHeight
        height: card.height

        // The surface, square at the top (the thumbnail covers those corners) and rounded below:
        // an opaque block and a rounded strip, since a rounded rectangle is blended all over
        // and a grid of them costs a software renderer dearly.
        Rectangle {
            width: parent.width
            height: parent.height - VmRadius.md
            color: VmColor.surface
        }
        Rectangle {
            y: parent.height - 2 * VmRadius.md
            width: parent.width
            height: 2 * VmRadius.md
            radius: VmRadius.md
            color: VmColor.surface
        }

        Column {
            id: column
            width: parent.width

            // Until the picture is there: the grey box, with the "photo" symbol when there is none
            // to come, or a spinner once it has been loading for a moment (quick loads, as from
            // the cache while scrolling, show the still box and make no frames).
            Rectangle {
                id: thumb
                width: parent.width
                height: Math.round(width * 9 / 16)
                color: image.status === Image.Ready ? "transparent" : VmColor.border

                Loader {
                    objectName: "thumbnailPlaceholder"
                    anchors.centerIn: parent
                    readonly property bool loading: image.status === Image.Loading
                    active: loading || image.status === Image.Error
                            || image.status === Image.Null && String(card.thumbnail) === ""
                    sourceComponent: loading ? spinnerComponent : symbolComponent
                    Component {
                        id: symbolComponent
                        SymbolImage {
                            symbol: "photo"
                            color: VmColor.textTertiary
                            size: 24
                        }
                    }
                    Component {
                        id: spinnerComponent
                        Spinner {
                            delay: 300
                            width: 16
                            height: 16
                        }
                    }
                }
                Image {
                    id: image
                    anchors.fill: parent
                    source: card.thumbnail
                    asynchronous: true
                    cache: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                }
                Rectangle {
                    objectName: "progressBar"
                    visible: card.progress > 0 && card.progress < 0.9
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    height: 3
                    width: parent.width * Math.min(card.progress, 1)
                    gradient: VmColor.accentGradient
                }
                // Drawn rather than taken from the icon theme, so the watched state never goes
                // missing; made only for watched episodes.
                Loader {
                    active: card.progress >= 0.9
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: VmSpacing.sm
                    sourceComponent: Rectangle {
                        objectName: "watchedMark"
                        width: 18
                        height: 18
                        radius: 9
                        color: "white"
                        border.width: 1
                        border.color: Qt.rgba(0, 0, 0, 0.5)
                        Text {
                            anchors.centerIn: parent
                            text: "\u2713"
                            font.pixelSize: 13
                            font.bold: true
                            color: VmColor.background
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: Math.max(24, chips.implicitHeight) + VmSpacing.sm
                // Names too long for the card share the room up to its edge and end in an ellipsis.
                RowLayout {
                    id: chips
                    x: VmSpacing.md
                    y: VmSpacing.sm
                    width: parent.width - VmSpacing.md
                    height: Math.max(24, implicitHeight)
                    spacing: VmSpacing.xs
                    Chip {
                        visible: card.bandName !== ""
                        text: card.bandName
                        weight: Font.DemiBold
                        textColor: VmColor.accent
                        fill: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.15)
                    }
                    Chip {
                        visible: card.guestText !== ""
                        text: card.guestText
                        weight: Font.Medium
                        textColor: VmColor.textSecondary
                        fill: VmColor.border
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            Column {
                width: parent.width
                padding: VmSpacing.md
                spacing: VmSpacing.xs
                Label {
                    width: parent.width - 2 * VmSpacing.md
                    text: card.title
                    textFormat: Text.PlainText
                    font: VmFont.bodyMedium
                    color: VmColor.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                // The two counts, each a symbol and its number, in one row.
                Row {
                    spacing: 3
                    StatSymbol { symbol: "eye" }
                    StatText { text: card.viewCountText; rightPadding: VmSpacing.md - 3 }
                    StatSymbol { symbol: "flame" }
                    StatText { text: card.likeCountText }
                }
            }
        }
    }

    component Chip: Label {
        id: chip
        property int weight
        property color textColor
        property color fill
        Layout.fillWidth: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: VmFont.systemFamily
        font.pixelSize: 10
        font.weight: weight
        color: textColor
        leftPadding: 8
        rightPadding: 8
        topPadding: 2
        bottomPadding: 2
        background: Rectangle { radius: height / 2; color: chip.fill }
    }

    component StatSymbol: SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        color: VmColor.textSecondary
        size: 12
    }

    component StatText: Label {
        anchors.verticalCenter: parent.verticalCenter
        font: VmFont.caption
        color: VmColor.textSecondary
    }
}
