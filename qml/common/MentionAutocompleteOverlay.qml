pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// Lies over the bottom edge of a text editor and offers members for the mention being typed at
// the end of its text; choosing one completes it. Fill the space it should use: the panel sits
// at its bottom-left corner. The editor's text is `model.text`.
Item {
    id: overlay
    required property MentionAutocompleteModel model
    // Takes the focus back, with the caret after the completed mention.
    property Item editor

    readonly property bool panelShown: overlay.model.isVisible

    function choose(row) {
        overlay.model.choose(row)
        if (overlay.editor) {
            overlay.editor.forceActiveFocus()
            overlay.editor.cursorPosition = overlay.model.text.length
        }
    }

    // Offset 4 pt upwards: the panel rises from the editor's edge.
    SoftShadow {
        visible: panel.visible
        x: panel.x
        y: panel.y - 4
        width: panel.width
        height: panel.height
        blur: 8
        cornerRadius: VmRadius.md
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Rectangle {
        id: panel
        objectName: "mentionPanel"
        visible: overlay.panelShown
        x: VmSpacing.md
        y: overlay.height - height - 4
        width: Math.min(280, overlay.width - 2 * VmSpacing.md)
        height: rows.implicitHeight
        radius: VmRadius.md
        color: VmColor.surface
        Accessible.role: Accessible.List
        Accessible.name: "Mention suggestions"
        clip: true

        Column {
            id: rows
            width: parent.width
            Repeater {
                model: overlay.model.suggestions
                delegate: AbstractButton {
                    id: row
                    required property int index
                    required property var modelData
                    objectName: "mentionRow" + index
                    width: rows.width
                    text: VmText.literal(modelData.name + ", @" + modelData.handle)
                    Accessible.name: modelData.name + ", @" + modelData.handle
                    focusPolicy: Qt.TabFocus
                    Accessible.onPressAction: overlay.choose(row.index)
                    Keys.onReturnPressed: overlay.choose(row.index)
                    Keys.onEnterPressed: overlay.choose(row.index)
                    onClicked: overlay.choose(row.index)
                    leftPadding: VmSpacing.md
                    rightPadding: VmSpacing.md
                    topPadding: VmSpacing.sm
                    bottomPadding: VmSpacing.sm
                    contentItem: Row {
                        spacing: VmSpacing.sm
                        Avatar {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            source: row.modelData.avatar
                            placeholderSymbol: ""
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Label {
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                font: VmFont.bodyMedium
                                color: VmColor.textPrimary
                            }
                            Label {
                                text: "@" + row.modelData.handle
                                textFormat: Text.PlainText
                                font: VmFont.caption
                                color: VmColor.textTertiary
                            }
                        }
                    }
                    background: Item {
                        Rectangle {
                            objectName: "mentionSeparator"
                            // Every row but the last member's. (A row the list lets go of may
                            // outlive the suggestions it came from for a moment.)
                            readonly property var suggestions: overlay.model.suggestions
                            visible: suggestions.length > 0
                                     && row.modelData.uid !== suggestions[suggestions.length - 1].uid
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: VmColor.border
                        }
                    }
                    FocusRing { ownerRadius: 2; spread: 0 }
                }
            }
        }
    }
}
