pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The topic composer sheet, for a new topic or an edit of one. The model reports what it saved;
// the sheet only closes. "Cancel" closes at once and leaves a running save to finish.
Sheet {
    id: sheet
    required property CreateTopicViewModel model

    objectName: "createTopicSheet"
    width: 520
    height: 480
    padding: 0
    background: Rectangle {
        color: VmColor.background
        radius: VmRadius.lg
        border.color: VmColor.border
    }

    Connections {
        target: sheet.model
        function onDismissRequested() { sheet.close() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: VmSpacing.xl
            spacing: VmSpacing.md
            Label {
                text: sheet.model.isEditMode ? "Edit Topic" : "New Topic"
                font: VmFont.headline
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                id: cancelButton
                objectName: "composerCancelButton"
                text: "Cancel"
                onClicked: sheet.close()
                contentItem: Label { text: cancelButton.text; font: VmFont.body; color: VmColor.textTertiary }
            }
            PushButton {
                objectName: "postButton"
                text: sheet.model.isEditMode ? "Save" : "Post"
                enabled: sheet.model.canSubmit
                opacity: enabled ? 1 : 0.4
                palette.button: VmColor.accent
                palette.buttonText: VmColor.background
                onClicked: sheet.model.submit()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        ScrollView {
            id: scroller
            objectName: "composerScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                width: scroller.availableWidth - 2 * VmSpacing.xxl
                x: VmSpacing.xxl
                spacing: VmSpacing.lg

                Item { Layout.preferredHeight: VmSpacing.xxl - VmSpacing.lg }

                FieldGroup {
                    caption: "Category"
                    ComboBox {
                        id: categoryPicker
                        objectName: "categoryPicker"
                        Accessible.name: "Category"
                        model: sheet.model.categoryLabels
                        currentIndex: sheet.model.categoryIndex
                        // A category the picker does not list shows as no entry.
                        displayText: currentIndex < 0 ? "" : currentText
                        font: VmFont.body
                        implicitWidth: 220
                        palette.dark: VmColor.textSecondary
                        onActivated: index => sheet.model.categoryIndex = index
                        contentItem: Label {
                            leftPadding: VmSpacing.sm
                            text: categoryPicker.displayText
                            font: categoryPicker.font
                            color: VmColor.textPrimary
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                        background: Rectangle {
                            implicitHeight: 30
                            radius: 8
                            color: VmColor.surface
                            border.color: VmColor.border
                        }
                        FocusRing { ownerRadius: 8 }
                    }
                }

                FieldGroup {
                    caption: "Title"
                    TextField {
                        objectName: "titleField"
                        Layout.fillWidth: true
                        Accessible.name: "Title"
                        placeholderText: "What's on your mind?"
                        placeholderTextColor: VmColor.textTertiary
                        font: VmFont.body
                        color: VmColor.textPrimary
                        padding: VmSpacing.sm
                        text: sheet.model.title
                        onTextEdited: sheet.model.title = text
                        background: Rectangle {
                            radius: 8
                            color: VmColor.surface
                        }
                        FocusRing { ownerRadius: 8 }
                    }
                }

                FieldGroup {
                    caption: "Body"
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(160, bodyArea.implicitHeight)
                        TextArea {
                            id: bodyArea
                            objectName: "bodyField"
                            anchors.fill: parent
                            Accessible.name: "Body"
                            font: VmFont.body
                            color: VmColor.textPrimary
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            padding: VmSpacing.sm
                            text: sheet.model.topicBody
                            onTextChanged: if (text !== sheet.model.topicBody) sheet.model.topicBody = text
                            // Tab moves on; it is not typed into the body.
                            Keys.onTabPressed: bodyArea.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: bodyArea.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            background: Rectangle {
                                radius: 8
                                color: VmColor.surface
                            }
                            FocusRing { ownerRadius: 8 }
                        }
                        MentionAutocompleteOverlay {
                            id: mentions
                            anchors.fill: parent
                            model: sheet.model.mentions
                            editor: bodyArea
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: VmSpacing.xs
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            text: "Photos (optional, up to 5)"
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                        Item { Layout.fillWidth: true }
                        PlainButton {
                            id: addPhotoButton
                            objectName: "addPhotoButton"
                            text: "Add Photo"
                            visible: sheet.model.photos.count < sheet.model.photos.maxCount
                            enabled: sheet.model.photos.canAddMore && !sheet.model.photos.isReading
                            onClicked: fileDialog.open()
                            contentItem: Label { text: addPhotoButton.text; font: VmFont.caption; color: VmColor.accent }
                        }
                    }
                    Row {
                        objectName: "photoThumbnails"
                        visible: sheet.model.photos.count > 0
                        spacing: VmSpacing.sm
                        topPadding: 4
                        Repeater {
                            model: sheet.model.photos
                            delegate: Item {
                                id: thumb
                                required property int index
                                required property url url
                                required property string fileName
                                width: 60
                                height: 60
                                Rectangle {
                                    anchors.fill: parent
                                    radius: VmRadius.sm
                                    color: VmColor.surface
                                    clip: true
                                    Image {
                                        anchors.fill: parent
                                        source: thumb.url
                                        sourceSize.width: 120
                                        sourceSize.height: 120
                                        fillMode: Image.PreserveAspectCrop
                                        asynchronous: true
                                        Accessible.ignored: true
                                    }
                                }
                                IconButton {
                                    objectName: "removePhotoButton" + thumb.index
                                    x: parent.width - width / 2 - 4 + 4
                                    y: -height / 2 + 4 - 4
                                    text: VmText.literal("Remove " + thumb.fileName)
                                    Accessible.name: "Remove " + thumb.fileName
                                    symbol: "xmark.circle.fill"
                                    symbolSize: 14
                                    color: "white"
                                    background: Rectangle { radius: width / 2; color: Qt.rgba(0, 0, 0, 0.6) }
                                    onClicked: sheet.model.photos.removePhoto(thumb.index)
                                }
                            }
                        }
                    }
                }

                Label {
                    objectName: "composerError"
                    Layout.fillWidth: true
                    visible: sheet.model.errorMessage !== ""
                    text: sheet.model.errorMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VmFont.caption
                    color: VmColor.systemRed
                }

                Item { Layout.preferredHeight: VmSpacing.xxl - VmSpacing.lg }
            }
        }
    }

    PhotoFileDialog {
        id: fileDialog
        title: "Choose photos for your topic"
        multiple: true
        onPicked: files => sheet.model.photos.addFiles(files)
    }

    // A caption over its field.
    component FieldGroup: ColumnLayout {
        property alias caption: captionLabel.text
        Layout.fillWidth: true
        spacing: VmSpacing.xs
        Label {
            id: captionLabel
            font: VmFont.caption
            color: VmColor.textSecondary
        }
    }
}
