import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Velmora

// The editor of the member's own reply in a reply thread: the text, "Save" and "Cancel".
Column {
    id: editor
    required property ExternalCommentReplyThreadModel thread

    objectName: "replyEditor"
    padding: VmSpacing.xs
    spacing: VmSpacing.xs

    ScrollView {
        width: editor.width - 2 * editor.padding
        // One to five lines, then it scrolls.
        height: Math.min(editArea.implicitHeight,
                         5 * editArea.font.pixelSize * 1.3 + editArea.topPadding + editArea.bottomPadding)
        background: Rectangle {
            radius: VmRadius.sm
            color: VmColor.surface
            FocusRing {
                shown: editArea.activeFocus
            }
        }
        TextArea {
            id: editArea
            objectName: "editField"
            placeholderText: "Edit reply..."
            placeholderTextColor: VmColor.textTertiary
            text: editor.thread.editText
            onTextChanged: if (text !== editor.thread.editText) editor.thread.editText = text
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font: VmFont.body
            color: VmColor.textPrimary
            padding: VmSpacing.sm
            background: null
            Accessible.name: "Edit Reply"
            Keys.onEscapePressed: editor.thread.cancelEditing()
            Component.onCompleted: forceActiveFocus()
        }
    }

    Row {
        spacing: VmSpacing.sm
        PlainButton {
            id: saveButton
            objectName: "saveButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: editor.thread.canSave
            onClicked: editor.thread.save()
            text: "Save"
            contentItem: Label { text: saveButton.text; font: VmFont.caption; color: VmColor.accent }
        }
        PlainButton {
            id: cancelButton
            objectName: "cancelButton"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: editor.thread.cancelEditing()
            text: "Cancel"
            contentItem: Label { text: cancelButton.text; font: VmFont.caption; color: VmColor.textTertiary }
        }
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: editor.thread.isSavingEdit
            color: VmColor.textTertiary
            width: 16
            height: 16
        }
    }
}
