pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A titled shelf of cards that scrolls sideways, fading out under its trailing edge; the fade
// lets clicks through to the cards beneath it.
Column {
    id: shelf
    property string title
    property var cards: []
    property real cardWidth
    property Component delegate

    width: parent ? parent.width : 0
    spacing: VmSpacing.md

    Label {
        x: VmSpacing.xl
        text: shelf.title
        font: VmFont.headline
        color: VmColor.textPrimary
    }
    Item {
        width: shelf.width
        height: row.implicitHeight
        Flickable {
            anchors.fill: parent
            contentWidth: row.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: row
                leftPadding: VmSpacing.xl
                rightPadding: VmSpacing.xl
                spacing: VmSpacing.md
                Repeater {
                    model: shelf.cards
                    delegate: shelf.delegate
                }
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: 40
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: VmColor.background }
            }
        }
    }
}
