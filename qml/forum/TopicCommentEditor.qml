pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The inline editor of a topic comment: Return does nothing, "Save" is never disabled.
Row {
    id: editor
    property TopicComments comments
    spacing: VmSpacing.sm
    TextField {
        id: editField
        objectName: "commentEditField"
        width: parent.width - saveButton.width - cancelButton.width - 2 * VmSpacing.sm
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: "Edit comment..."
        placeholderTextColor: VmColor.textTertiary
        text: editor.comments.editText
        onTextEdited: editor.comments.editText = text
        font: VmFont.body
        color: VmColor.textPrimary
        padding: VmSpacing.sm
        Accessible.name: "Edit comment"
        Keys.onReturnPressed: {}
        Keys.onEnterPressed: {}
        Keys.onEscapePressed: editor.comments.cancelEditing()
        background: Rectangle {
            radius: 8
            color: VmColor.surface
            FocusRing { shown: editField.activeFocus }
        }
        Component.onCompleted: forceActiveFocus()
    }
    PushButton {
        id: saveButton
        objectName: "saveEditButton"
        anchors.verticalCenter: parent.verticalCenter
        text: "Save"
        font: VmFont.caption
        implicitHeight: 28
        palette.button: VmColor.accent
        palette.buttonText: VmColor.background
        onClicked: editor.comments.saveEditAction()
    }
    PlainButton {
        id: cancelButton
        objectName: "cancelEditButton"
        anchors.verticalCenter: parent.verticalCenter
        text: "Cancel"
        onClicked: editor.comments.cancelEditing()
        contentItem: Label { text: cancelButton.text; font: VmFont.caption; color: VmColor.textTertiary }
    }
}
