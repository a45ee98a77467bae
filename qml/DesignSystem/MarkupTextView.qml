import QtQuick
import Velmora

// Member-written text in the forum markup, drawn block under block. Paragraphs take `font` and
// `color` from the screen; headings, lists, quotes, code, tables and styled runs set their own.
Column {
    id: root

    property alias text: document.text
    property font font: VmFont.body
    property color color: VmColor.textPrimary
    property bool selectable: false

    spacing: VmSpacing.sm

    MarkupDocument {
        id: document
        accentColor: VmColor.accent
        secondaryColor: VmColor.textSecondary
    }

    Repeater {
        model: document.blocks

        Loader {
            required property var modelData
            readonly property var block: modelData
            width: root.width
            sourceComponent: {
                switch (modelData.kind) {
                case "heading": return heading
                case "bullet": return bullet
                case "blockquote": return quote
                case "codeBlock": return codeBlock
                case "table": return table
                case "hr": return rule
                default: return paragraph
                }
            }
        }
    }

    Component {
        id: paragraph
        MarkupInlineText {
            text: parent.block.html
            font: root.font
            color: root.color
            selectByMouse: root.selectable
        }
    }

    Component {
        id: heading
        MarkupInlineText {
            text: parent.block.html
            font: parent.block.level === 3 ? VmFont.headline : VmFont.bodyMedium
            color: root.color
            selectByMouse: root.selectable
        }
    }

    Component {
        id: bullet
        Item {
            implicitHeight: Math.max(glyph.implicitHeight, bulletText.implicitHeight)
            Text {
                id: glyph
                x: VmSpacing.md
                text: "\u2022"
                font: VmFont.body
                color: VmColor.textSecondary
            }
            MarkupInlineText {
                id: bulletText
                x: glyph.x + glyph.width + VmSpacing.sm
                width: parent.width - x
                text: parent.parent.block.html
                font: root.font
                color: root.color
                selectByMouse: root.selectable
            }
        }
    }

    Component {
        id: quote
        Item {
            implicitHeight: quoteText.implicitHeight
            Rectangle {
                x: VmSpacing.sm
                width: 3
                height: parent.height
                radius: 1
                color: VmColor.accent
            }
            MarkupInlineText {
                id: quoteText
                x: VmSpacing.sm + 3 + VmSpacing.sm
                width: parent.width - x
                text: parent.parent.block.html
                font: root.font
                color: VmColor.textSecondary
                selectByMouse: root.selectable
            }
        }
    }

    Component {
        id: codeBlock
        Rectangle {
            implicitHeight: code.implicitHeight + 2 * VmSpacing.md
            color: VmColor.border
            radius: VmRadius.sm
            TextEdit {
                id: code
                x: VmSpacing.md
                y: VmSpacing.md
                width: parent.width - 2 * VmSpacing.md
                readOnly: true
                selectByMouse: root.selectable
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: parent.parent.block.code
                font.family: document.monospaceFamily
                font.pixelSize: 12
                color: VmColor.textSecondary
            }
        }
    }

    Component {
        id: table
        MarkupTable {
            headers: parent.block.headers
            rows: parent.block.rows
        }
    }

    Component {
        id: rule
        Item {
            implicitHeight: 1 + 2 * VmSpacing.sm
            Rectangle {
                y: VmSpacing.sm
                width: parent.width
                height: 1
                color: VmColor.border
            }
        }
    }
}
