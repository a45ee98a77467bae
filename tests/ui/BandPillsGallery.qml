import QtQuick
import Velmora
import "LayoutChecks.js" as Checks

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
        property int minLines: 1
        property int maxLines: 100
        readonly property Item pills: pills
        readonly property Item frame: frame
        spacing: VmSpacing.xs
        Text { text: box.title; color: VmColor.textTertiary; font: VmFont.caption }
        Rectangle {
            id: frame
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

    // What the picture must show, checked in the item tree after rendering.
    readonly property var expectedTexts: {
        let texts = []
        for (const box of Checks.shownChildren(cases))
            texts = texts.concat(box.title, box.bands.map(band => "About: " + band.name))
        return texts
    }

    // A name too long for its box ends in an ellipsis.
    readonly property var cutShortTexts: ["About: A Name Far Too Long For This Column"]

    // Each chip at its one-line size, 8 after its neighbour or 8 below the line before, inside
    // its box; one too wide for the box on its own is as wide as the box on a line of its own;
    // an empty list takes no room.
    function layoutProblems() {
        const boxes = Checks.shownChildren(cases)
        let faults = Checks.overlapping(boxes, "cases")
        for (const box of boxes) {
            const name = box.title
            const chips = Checks.shownChildren(box.pills)
            faults = faults.concat(Checks.expect(chips.length === box.bands.length,
                                                 name + ": " + chips.length + " chips shown"))
            if (box.bands.length === 0) {
                faults = faults.concat(Checks.expect(box.pills.height === 0, name + ": takes room"))
                continue
            }
            faults = faults.concat(Checks.overlapping(chips, name))
            let lines = 1
            let lineBottom = 0
            for (let i = 0; i < chips.length; ++i) {
                const chip = chips[i]
                const tooWide = chip.naturalWidth > box.boxWidth
                faults = faults.concat(
                    Checks.outside(chip, name + ": chip " + i),
                    Checks.expect(chip.width === chip.implicitWidth && chip.height === chip.implicitHeight,
                                  name + ": chip " + i + " is not at its one-line size"),
                    Checks.expect(tooWide ? chip.x === 0 && chip.width === box.boxWidth
                                          : chip.x + chip.width <= box.boxWidth + 0.5,
                                  name + ": chip " + i + " passes the width"),
                    Checks.expect(Checks.within(Checks.rectOf(chip), Checks.rectOf(box.frame)),
                                  name + ": chip " + i + " leaves its box"))
                if (i > 0) {
                    const before = chips[i - 1]
                    const sameLine = Math.abs(chip.y - before.y) < 0.5
                    if (!sameLine)
                        ++lines
                    faults = faults.concat(sameLine
                        ? Checks.expect(Math.abs(chip.x - (before.x + before.width + VmSpacing.sm)) < 0.5,
                                        name + ": chip " + i + " is not 8 after its neighbour")
                        : Checks.expect(chip.x === 0 && Math.abs(chip.y - (lineBottom + VmSpacing.sm)) < 0.5,
                                        name + ": chip " + i + " does not start a line 8 below"))
                }
                lineBottom = Math.max(lineBottom, chip.y + chip.height)
            }
            faults = faults.concat(Checks.expect(lines >= box.minLines && lines <= box.maxLines,
                                                 name + ": " + lines + " lines"),
                                   Checks.expect(Math.abs(box.pills.height - lineBottom) < 0.5,
                                                 name + ": the chips' height is not the lines' height"))
        }
        return faults
    }

    Column {
        id: cases
        x: VmSpacing.xl
        y: VmSpacing.xl
        spacing: VmSpacing.lg

        Case { title: "No bands (draws nothing, no height)"; bands: [] }
        Case { title: "One band"; bands: [{ slug: "iron-fog", name: "Iron Fog" }]; maxLines: 1 }
        Case {
            title: "Short names, one line"
            maxLines: 1
            bands: [{ slug: "a", name: "Wolf" }, { slug: "b", name: "Crow" }, { slug: "c", name: "Ash" },
                    { slug: "d", name: "Tide" }]
        }
        Case {
            title: "Long names wrap to new lines, 8 apart"
            minLines: 2
            bands: [{ slug: "a", name: "The Velvet Static Orchestra of Northern Lights" },
                    { slug: "b", name: "Iron Fog" },
                    { slug: "c", name: "Children of the Last Electric Summer" },
                    { slug: "d", name: "Mørk Skog" },
                    { slug: "e", name: "<b>Not Bold</b> & Sons" }]
        }
        Case {
            title: "Narrow (240): several lines"
            boxWidth: 240
            minLines: 3
            bands: [{ slug: "a", name: "Iron Fog" }, { slug: "b", name: "Velvet Static" },
                    { slug: "c", name: "Ash" }, { slug: "d", name: "Crow" }, { slug: "e", name: "Tide Pool" }]
        }
        Case {
            title: "A name wider than the width ends in an ellipsis on a line of its own"
            boxWidth: 200
            minLines: 3
            maxLines: 3
            bands: [{ slug: "a", name: "Ash" },
                    { slug: "b", name: "A Name Far Too Long For This Column" },
                    { slug: "c", name: "Crow" }]
        }
    }
}
