import QtQuick
import Velmora

// Band chips: none, one, a short set, long names, and sets wrapping in narrow widths; the
// outline of each box is the width the chips may use.
Rectangle {
    id: gallery
    color: VmColor.background

    component Case: Column {
        id: box
        property string title
        property var bands: []
        property real boxWidth: 560
        spacing: VmSpacing.xs
        Text { text: box.title; color: VmColor.textTertiary; font: VmFont.caption }
        Rectangle {
            width: box.boxWidth
            height: pills.height
            color: "transparent"
            border.color: VmColor.border
            BandPills {
                id: pills
                width: parent.width
                bands: box.bands
            }
        }
    }

    Column {
        x: VmSpacing.xl
        y: VmSpacing.xl
        spacing: VmSpacing.lg

        Case { title: "No bands (draws nothing, no height)"; bands: [] }
        Case { title: "One band"; bands: [{ slug: "iron-fog", name: "Iron Fog" }] }
        Case {
            title: "Short names, one line"
            bands: [{ slug: "a", name: "Wolf" }, { slug: "b", name: "Crow" }, { slug: "c", name: "Ash" },
                    { slug: "d", name: "Tide" }]
        }
        Case {
            title: "Long names wrap to new lines, 8 apart"
            bands: [{ slug: "a", name: "The Velvet Static Orchestra of Northern Lights" },
                    { slug: "b", name: "Iron Fog" },
                    { slug: "c", name: "Children of the Last Electric Summer" },
                    { slug: "d", name: "Mørk Skog" },
                    { slug: "e", name: "<b>Not Bold</b> & Sons" }]
        }
        Case {
            title: "Narrow (240): several lines"
            boxWidth: 240
            bands: [{ slug: "a", name: "Iron Fog" }, { slug: "b", name: "Velvet Static" },
                    { slug: "c", name: "Ash" }, { slug: "d", name: "Crow" }, { slug: "e", name: "Tide Pool" }]
        }
        Case {
            title: "A chip wider than the width keeps its size on a line of its own"
            boxWidth: 200
            bands: [{ slug: "a", name: "Ash" },
                    { slug: "b", name: "A Name Far Too Long For This Column" },
                    { slug: "c", name: "Crow" }]
        }
    }
}
