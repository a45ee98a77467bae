pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The comment composer of the topic page: the post error, the field (one to five lines, then it
// scrolls), the send arrow and the mention suggestions.
Column {
    id: composer
    property TopicDetailViewModel model
    objectName: "composer"
    visible: composer.model.showsComposer
    x: VmSpacing.xl
    width: parent.width - 2 * VmSpacing.xl
    topPadding: VmSpacing.md
    spacing: VmSpacing.sm
    Label {
        objectName: "postError"
        visible: text !== ""
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: composer.model.comments.composer.errorMessage
        font: VmFont.caption
        color: VmColor.systemRed
    }
    Item {
        id: composerRow
        width: parent.width
        height: Math.max(composerScroll.height, sendButton.height)
        ScrollView {
            id: composerScroll
            width: parent.width - sendButton.width - VmSpacing.sm
            // One to five lines, then it scrolls.
            height: Math.min(composerField.implicitHeight, 5 * composerField.font.pixelSize * 1.3
                             + composerField.topPadding + composerField.bottomPadding)
            background: Rectangle {
                radius: 8
                color: VmColor.surface
                FocusRing { shown: composerField.activeFocus }
            }
            TextArea {
                id: composerField
                objectName: "composerField"
                placeholderText: "Add a comment..."
                placeholderTextColor: VmColor.textTertiary
                text: composer.model.comments.composer.text
                onTextChanged: if (text !== composer.model.comments.composer.text) composer.model.comments.composer.text = text
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                font: VmFont.body
                color: VmColor.textPrimary
                padding: VmSpacing.sm
                background: null
                Accessible.name: "Add a comment"
                // Tab leaves the field, as in every other control, rather than typing a tab.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
        IconButton {
            id: sendButton
            objectName: "sendButton"
            anchors.right: parent.right
            y: VmSpacing.sm
            enabled: composer.model.comments.composer.canSend
            symbol: "paperplane.fill"
            symbolSize: 16
            color: VmColor.accent
            text: "Send Comment"
            onClicked: composer.model.comments.postAction()
        }
        // The forum's mention suggestions rise from the field's bottom edge.
        MentionAutocompleteOverlay {
            anchors.fill: composerScroll
            model: composer.model.comments.composer.mentions
            editor: composerField
        }
    }
}
