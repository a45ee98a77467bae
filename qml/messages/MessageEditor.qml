import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Velmora

// The inline editor of an own message in a thread, on the trailing side where its bubble was.
FocusScope {
    id: editorRoot
    required property ThreadViewModel model
    // Laid out by bindings, as the bubbles are, so the row has its height as soon as it is made.
    implicitHeight: editorButtons.y + editorButtons.height
    // The member goes on writing where the message ends, once its text has arrived.
    Component.onCompleted: cursorToEnd.restart()
    Timer {
        id: cursorToEnd
        interval: 0
        onTriggered: editField.cursorPosition = editField.length
    }

    TextArea {
        id: editField
        objectName: "editField"
        anchors.right: parent.right
        width: Math.max(200, parent.width - 60)
        height: Math.min(implicitHeight, 5 * fontMetrics.lineSpacing + topPadding + bottomPadding)
        focus: true
        Accessible.name: "Edit message"
        placeholderText: "Edit message..."
        placeholderTextColor: VmColor.textTertiary
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        font: VmFont.body
        color: VmColor.textPrimary
        leftPadding: VmSpacing.md
        rightPadding: VmSpacing.md
        topPadding: VmSpacing.sm
        bottomPadding: VmSpacing.sm
        clip: true
        background: Rectangle {
            color: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.3)
            radius: 16
            FocusRing {
                shown: editField.activeFocus
                ownerRadius: 16
            }
        }
        text: editorRoot.model.editText
        onTextChanged: if (text !== editorRoot.model.editText) editorRoot.model.editText = text
        Keys.onEscapePressed: editorRoot.model.cancelEdit()
        // Tab leaves the field for "Cancel" and "Save" rather than typing a tab.
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        FontMetrics {
            id: fontMetrics
            font: VmFont.body
        }
    }
    Row {
        id: editorButtons
        anchors.right: parent.right
        y: editField.height + VmSpacing.xs
        height: saveButton.implicitHeight
        spacing: VmSpacing.sm
        PlainButton {
            objectName: "cancelEditButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Cancel"
            contentItem: Label { text: "Cancel"; font: VmFont.caption; color: VmColor.textTertiary }
            onClicked: editorRoot.model.cancelEdit()
        }
        PlainButton {
            id: saveButton
            objectName: "saveEditButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Save"
            enabled: editorRoot.model.canSaveEdit
            contentItem: Label { text: "Save"; font: VmFont.caption; color: VmColor.accent }
            onClicked: editorRoot.model.save()
        }
        Spinner {
            visible: editorRoot.model.isSavingEdit
            running: visible
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 12
            implicitHeight: 12
        }
    }
}
