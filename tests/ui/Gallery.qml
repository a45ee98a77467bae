import QtQuick
import Velmora
import "LayoutChecks.js" as Checks

// Every design token, the hover effects, the flow layout and a markup view with every feature.
Rectangle {
    id: gallery
    color: VmColor.background

    component Heading: Text {
        color: VmColor.textTertiary
        font: VmFont.caption
        topPadding: VmSpacing.md
    }
    component Swatch: Column {
        property color swatch
        property string name
        spacing: VmSpacing.xs
        Rectangle { width: 96; height: 40; radius: VmRadius.sm; color: parent.swatch; border.color: "#444" }
        Text { text: parent.name; color: VmColor.textSecondary; font: VmFont.caption }
    }
    component Chip: Rectangle {
        property alias label: chipText.text
        implicitWidth: chipText.implicitWidth + 2 * VmSpacing.md
        implicitHeight: 28
        radius: VmRadius.pill
        color: VmColor.surface
        border.color: VmColor.border
        Text { id: chipText; anchors.centerIn: parent; color: VmColor.textPrimary; font: VmFont.caption }
    }

    // What the picture must show, checked in the item tree after rendering.
    readonly property var expectedTexts: [
        "VmColor", "accent", "accentSecondary", "background", "sidebarBackground", "surface", "border",
        "hoverHighlight", "textPrimary", "textSecondary", "textTertiary", "danger", "honoraryCast",
        "honoraryCastBackground",
        "general", "episodes", "hot_take", "new_music", "gear_talk", "concert_report", "question", "updates",
        "Episodes", "(empty)", "pill chip",
        "caption 11 regular", "body 13 regular", "bodyMedium 14 medium", "headline 16 semibold",
        "title 20 bold", "display 32 heavy", "lift", "lift + glow", "hover row",
        "Heading level three with a large run", "Heading level four",
        "A paragraph with bold, underline, strike, all three, red green blue gold orange purple cyan pink, "
            + "medium size and large size.",
        "Link https://example.org/watch?v=42 and a long one https://example.org/a/very/long/path/that/goes/... "
            + "mention @metalfan_42, inline code and bold with code, spoiler visible.",
        "Member text stays text: <img src=x> <a href=\"javascript:alert(1)\">not a link</a> &amp;",
        "\u2022", "a bullet with red text that is long enough to wrap onto a second line of the view",
        "a quote with a red run and @someone", "let riff = \"drop D\"   // spaces kept\nplay(riff)",
        "Song", "Length", "Key", "Intro", "3:20", "E",
        "one cell", "After the rule."
    ]

    // Nothing overlaps or leaves its group, the font samples grow in size, and the markup's
    // blocks stack in order inside their panel.
    function layoutProblems() {
        let faults = Checks.overlapping([tokens, markupPanel], "columns")
            .concat(Checks.outside(gallery, "gallery"))
        for (const [name, group] of [["swatches", swatches], ["categories", categories],
                                     ["spacing", spacingBars], ["radii", radii]])
            faults = faults.concat(Checks.overlapping(Checks.shownChildren(group), name),
                                   Checks.outside(group, name))
        // Their shadows reach past them by design.
        faults = faults.concat(Checks.overlapping(Checks.shownChildren(hoverRow), "hover"))
        const bars = Checks.shownChildren(spacingBars)
        for (let i = 1; i < bars.length; ++i)
            faults = faults.concat(Checks.expect(bars[i].width > bars[i - 1].width, "spacing: bar " + i + " not wider"))
        const samples = [captionSample, bodySample, bodyMediumSample, headlineSample, titleSample, displaySample]
        for (let i = 1; i < samples.length; ++i)
            faults = faults.concat(Checks.expect(samples[i].contentHeight > samples[i - 1].contentHeight,
                                                 "fonts: " + samples[i].text + " not taller than the one before"))
        faults = faults.concat(Checks.outside(markupPanel, "markup"))
        const blocks = Checks.shownChildren(markup)
        faults = faults.concat(Checks.expect(blocks.length === 11, "markup: " + blocks.length + " blocks"),
                               Checks.overlapping(blocks, "markup"))
        for (let i = 0; i < blocks.length; ++i) {
            faults = faults.concat(Checks.outside(blocks[i], "markup block " + i))
            if (i > 0)
                faults = faults.concat(Checks.expect(blocks[i].y > blocks[i - 1].y, "markup: block " + i + " out of order"))
        }
        return faults
    }

    Row {
        x: VmSpacing.xl
        y: VmSpacing.xl
        spacing: VmSpacing.xxl

        Column {
            id: tokens
            width: 640
            spacing: VmSpacing.sm

            Heading { text: "VmColor" }
            Flow {
                id: swatches
                width: parent.width
                spacing: VmSpacing.sm
                Swatch { swatch: VmColor.accent; name: "accent" }
                Swatch { swatch: VmColor.accentSecondary; name: "accentSecondary" }
                Swatch { swatch: VmColor.background; name: "background" }
                Swatch { swatch: VmColor.sidebarBackground; name: "sidebarBackground" }
                Swatch { swatch: VmColor.surface; name: "surface" }
                Swatch { swatch: VmColor.border; name: "border" }
                Swatch { swatch: VmColor.hoverHighlight; name: "hoverHighlight" }
                Swatch { swatch: VmColor.textPrimary; name: "textPrimary" }
                Swatch { swatch: VmColor.textSecondary; name: "textSecondary" }
                Swatch { swatch: VmColor.textTertiary; name: "textTertiary" }
                Swatch { swatch: VmColor.danger; name: "danger" }
                Swatch { swatch: VmColor.honoraryCast; name: "honoraryCast" }
                Swatch { swatch: VmColor.honoraryCastBackground; name: "honoraryCastBackground" }
            }
            Rectangle { width: 400; height: 12; radius: VmRadius.pill; gradient: VmColor.accentGradient }

            Heading { text: "categoryColor, laid out by FlowLayout (spacing sm, width 640)" }
            FlowLayout {
                id: categories
                width: parent.width
                spacing: VmSpacing.sm
                Repeater {
                    model: ["general", "episodes", "hot_take", "new_music", "gear_talk", "concert_report",
                            "question", "updates", "Episodes", ""]
                    Rectangle {
                        required property string modelData
                        implicitWidth: label.implicitWidth + 2 * VmSpacing.md
                        implicitHeight: 28
                        radius: VmRadius.pill
                        color: VmColor.categoryColor(modelData)
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: parent.modelData === "" ? "(empty)" : parent.modelData
                            font: VmFont.caption
                            color: VmColor.background
                        }
                    }
                }
            }

            Heading { text: "VmSpacing xs sm md lg xl xxl xxxl" }
            Row {
                id: spacingBars
                spacing: VmSpacing.md
                Repeater {
                    model: [VmSpacing.xs, VmSpacing.sm, VmSpacing.md, VmSpacing.lg, VmSpacing.xl, VmSpacing.xxl,
                            VmSpacing.xxxl]
                    Rectangle { required property real modelData; width: modelData; height: 24; color: VmColor.accent }
                }
            }

            Heading { text: "VmRadius sm md lg, and pill on a 28-high chip" }
            Row {
                id: radii
                spacing: VmSpacing.md
                Repeater {
                    model: [VmRadius.sm, VmRadius.md, VmRadius.lg]
                    Rectangle { required property real modelData; width: 64; height: 48; radius: modelData; color: VmColor.surface; border.color: VmColor.textTertiary }
                }
                Chip { label: "pill chip" }
            }

            Heading { text: "VmFont" }
            Text { id: captionSample; text: "caption 11 regular"; font: VmFont.caption; color: VmColor.textPrimary }
            Text { id: bodySample; text: "body 13 regular"; font: VmFont.body; color: VmColor.textPrimary }
            Text { id: bodyMediumSample; text: "bodyMedium 14 medium"; font: VmFont.bodyMedium; color: VmColor.textPrimary }
            Text { id: headlineSample; text: "headline 16 semibold"; font: VmFont.headline; color: VmColor.textPrimary }
            Text { id: titleSample; text: "title 20 bold"; font: VmFont.title; color: VmColor.textPrimary }
            Text { id: displaySample; text: "display 32 heavy"; font: VmFont.display; color: VmColor.textPrimary }

            Heading { text: "HoverLift 1.025, HoverLift 1.025 with glow, HoverRow (render with --hover X Y to see one hovered)" }
            Row {
                id: hoverRow
                spacing: VmSpacing.xl
                HoverLift {
                    objectName: "liftCard"
                    width: 160; height: 90
                    liftScale: 1.025
                    Rectangle {
                        anchors.fill: parent; radius: VmRadius.md; color: VmColor.surface
                        Text { anchors.centerIn: parent; text: "lift"; color: VmColor.textPrimary; font: VmFont.body }
                    }
                }
                HoverLift {
                    width: 160; height: 90
                    liftScale: 1.025
                    glowEnabled: true
                    Rectangle {
                        anchors.fill: parent; radius: VmRadius.md; color: VmColor.surface
                        Text { anchors.centerIn: parent; text: "lift + glow"; color: VmColor.textPrimary; font: VmFont.body }
                    }
                }
                HoverRow {
                    width: 220; height: 36
                    Text { x: VmSpacing.sm; anchors.verticalCenter: parent.verticalCenter; text: "hover row"; color: VmColor.textPrimary; font: VmFont.body }
                }
            }
        }

        Rectangle {
            id: markupPanel
            width: 640
            height: markup.implicitHeight + 2 * VmSpacing.lg
            color: VmColor.surface
            radius: VmRadius.md
            MarkupTextView {
                id: markup
                x: VmSpacing.lg
                y: VmSpacing.lg
                width: parent.width - 2 * VmSpacing.lg
                text: "### Heading level three with a {large}large{/large} run\n"
                    + "#### Heading level four\n"
                    + "A paragraph with **bold**, __underline__, ~~strike~~, **__~~all three~~__**, "
                    + "{red}red{/red} {green}green{/green} {blue}blue{/blue} {gold}gold{/gold} "
                    + "{orange}orange{/orange} {purple}purple{/purple} {cyan}cyan{/cyan} {pink}pink{/pink}, "
                    + "{medium}medium size{/medium} and {large}large size{/large}.\n"
                    + "Link https://example.org/watch?v=42 and a long one "
                    + "https://example.org/a/very/long/path/that/goes/on/and/on/forever.html, "
                    + "mention @MetalFan_42, inline `code` and **bold with `code`**, spoiler {spoiler}visible{/spoiler}.\n"
                    + "Member text stays text: <img src=x> <a href=\"javascript:alert(1)\">not a link</a> &amp;\n"
                    + "- a bullet with {red}red{/red} text that is long enough to wrap onto a second line of the view\n"
                    + "> a quote with a {red}red{/red} run and @Someone\n"
                    + "```\nlet riff = \"drop D\"   // spaces kept\nplay(riff)\n```\n"
                    + "| Song | Length | Key |\n|---|---|---|\n| Intro | 3:20 | E |\n| one cell |\n"
                    + "---\n"
                    + "After the rule."
            }
        }
    }
}
