pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// A card of the dashboard that leads to one of the site's pages: its symbol, title and
// subtitle, and the arrow of a page that opens in place.
PlainButton {
    id: card
    property string symbol
    property string subtitle

    Accessible.description: subtitle
    padding: VmSpacing.lg

    background: Rectangle {
        radius: VmRadius.md
        color: VmColor.surface
    }
    contentItem: RowLayout {
        spacing: VmSpacing.lg
        SymbolImage {
            symbol: card.symbol
            size: 24
            color: VmColor.accent
        }
        Column {
            Layout.fillWidth: true
            spacing: VmSpacing.xs
            Label {
                width: parent.width
                text: card.text
                font: VmFont.bodyMedium
                color: VmColor.textPrimary
                elide: Text.ElideRight
            }
            Label {
                width: parent.width
                text: card.subtitle
                font: VmFont.caption
                color: VmColor.textTertiary
                elide: Text.ElideRight
            }
        }
        SymbolImage {
            symbol: "arrow.up.right"
            size: 12
            color: VmColor.textTertiary
        }
    }
}
