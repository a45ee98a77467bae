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

        BlockLoader {
            required property var modelData
            block: modelData
            // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
            // qmllint disable unqualified
            width: root.width
            textFont: root.font
            textColor: root.color
            selectable: root.selectable
            monospaceFamily: document.monospaceFamily
            // qmllint enable unqualified
        }
    }

    // One block: the item for its kind, which reads the block and the view's text settings
    // from here.
    component BlockLoader: Loader {
        id: loader
        property var block
        property font textFont
        property color textColor
        property bool selectable
        property string monospaceFamily

        sourceComponent: {
            switch (block.kind) {
            case "heading": return heading
            case "bullet": return bullet
            case "blockquote": return quote
            case "codeBlock": return codeBlock
            case "table": return table
            case "hr": return rule
            default: return paragraph
            }
        }

        // This file's ids, read inside a component, are unqualified names to qmllint 6.4.
        // qmllint disable unqualified
        Component {
            id: paragraph
            MarkupInlineText {
                text: loader.block.html
                font: loader.textFont
                color: loader.textColor
                selectByMouse: loader.selectable
            }
        }

        Component {
            id: heading
            MarkupInlineText {
                text: loader.block.html
                font: loader.block.level === 3 ? VmFont.headline : VmFont.bodyMedium
                color: loader.textColor
                selectByMouse: loader.selectable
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
                    text: loader.block.html
                    font: loader.textFont
                    color: loader.textColor
                    selectByMouse: loader.selectable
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
                    text: loader.block.html
                    font: loader.textFont
                    color: VmColor.textSecondary
                    selectByMouse: loader.selectable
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
                    selectByMouse: loader.selectable
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: loader.block.code
                    font.family: loader.monospaceFamily
                    font.pixelSize: 12
                    color: VmColor.textSecondary
                }
            }
        }

        Component {
            id: table
            MarkupTable {
                headers: loader.block.headers
                rows: loader.block.rows
            }
        }
        // qmllint enable unqualified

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
}
