pragma ComponentBehavior: Bound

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

        // One block: the item for its kind, from a file of its own (Qt 6.4's Loader makes its
        // item in a context of its own, which a component bound to this file refuses), reading
        // the view's text settings from here.
        delegate: Loader {
            id: blockLoader
            required property var modelData
            width: root.width
            Component.onCompleted: root.load(blockLoader, modelData)
        }
    }

    function load(loader: Loader, block: var) {
        const textFont = Qt.binding(() => root.font)
        const textColor = Qt.binding(() => root.color)
        const selectable = Qt.binding(() => root.selectable)
        switch (block.kind) {
        case "heading":
            loader.setSource("MarkupInlineText.qml", {
                text: block.html,
                font: Qt.binding(() => block.level === 3 ? VmFont.headline : VmFont.bodyMedium),
                color: textColor,
                selectByMouse: selectable
            })
            break
        case "bullet":
            loader.setSource("MarkupBullet.qml", {
                text: block.html,
                font: textFont,
                color: textColor,
                selectByMouse: selectable
            })
            break
        case "blockquote":
            loader.setSource("MarkupQuote.qml", { text: block.html, font: textFont, selectByMouse: selectable })
            break
        case "codeBlock":
            loader.setSource("MarkupCodeBlock.qml", {
                code: block.code,
                monospaceFamily: Qt.binding(() => document.monospaceFamily),
                selectByMouse: selectable
            })
            break
        case "table":
            loader.setSource("MarkupTable.qml", { headers: block.headers, rows: block.rows })
            break
        case "hr":
            loader.setSource("MarkupRule.qml")
            break
        default:
            loader.setSource("MarkupInlineText.qml", {
                text: block.html,
                font: textFont,
                color: textColor,
                selectByMouse: selectable
            })
        }
    }
}
