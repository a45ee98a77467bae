pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// One line to write a page comment or a reply, and its send arrow. Both composers of a section
// edit the section's one text; Return does not send.
RowLayout {
    id: composer
    property PageCommentsViewModel model
    // The comment this composer answers, or -1 for a top-level comment.
    property real parentId: -1
    property string placeholder: "Write a comment..."
    property string sendName: "Send Comment"
    readonly property bool canSend: model ? model.composer.canSend : false
    property alias field: field

    spacing: VmSpacing.sm

    TextField {
        id: field
        objectName: "commentField"
        Layout.fillWidth: true
        Accessible.name: composer.placeholder
        placeholderText: composer.placeholder
        placeholderTextColor: VmColor.textTertiary
        text: composer.model ? composer.model.composer.text : ""
        onTextEdited: composer.model.composer.text = text
        font: VmFont.body
        color: VmColor.textPrimary
        padding: VmSpacing.sm
        background: Rectangle {
            radius: VmRadius.sm
            color: VmColor.border
        }
        FocusRing {}
    }
    PlainButton {
        objectName: "sendCommentButton"
        text: composer.sendName
        enabled: composer.canSend
        fallbackFocus: field
        opacity: 1
        onClicked: composer.parentId < 0 ? composer.model.send() : composer.model.sendReply(composer.parentId)
        contentItem: SymbolImage {
            symbol: "arrow.up.circle.fill"
            size: 24
            color: composer.canSend ? VmColor.accent : VmColor.textTertiary
        }
    }
}
