pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The lightbox of one fan photo: the picture with its uploader and caption, stepping through
// the gallery's photos by arrows or the arrow keys, the like, the share menu of the image, and
// the photo's comments with their composer. It takes the keyboard focus only when given it.
FocusScope {
    id: box
    required property PhotoDetailViewModel model

    activeFocusOnTab: true
    Accessible.role: Accessible.Pane
    Accessible.name: "Photo"

    Component.onCompleted: model.appear()

    Keys.onLeftPressed: event => { event.accepted = box.model.goPrevious() }
    Keys.onRightPressed: event => { event.accepted = box.model.goNext() }
    Keys.onEscapePressed: box.model.back()

    Rectangle {
        anchors.fill: parent
        color: VmColor.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.topMargin: VmSpacing.md
            Layout.bottomMargin: VmSpacing.md
            spacing: 0
            PlainButton {
                id: backButton
                objectName: "backToPhotosButton"
                text: "Back to Photos"
                contentItem: Row {
                    spacing: VmSpacing.xs
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "chevron.left"
                        color: VmColor.accent
                        size: 12
                    }
                    Label { text: backButton.text; font: VmFont.bodyMedium; color: VmColor.accent }
                }
                onClicked: box.model.back()
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "photoPosition"
                text: box.model.positionText
                visible: text !== ""
                font: VmFont.caption
                color: VmColor.textTertiary
            }
            Item { Layout.fillWidth: true }
            Row {
                spacing: VmSpacing.md
                IconButton {
                    objectName: "likeButton"
                    visible: box.model.isSignedIn
                    text: box.model.isLiked ? "Unlike" : "Like"
                    symbol: box.model.isLiked ? "heart.fill" : "heart"
                    color: box.model.isLiked ? VmColor.systemRed : VmColor.textSecondary
                    Accessible.checkable: true
                    Accessible.checked: box.model.isLiked
                    onClicked: box.model.toggleLike()
                }
                IconButton {
                    id: shareButton
                    objectName: "shareButton"
                    visible: box.model.imageLink !== ""
                    text: "Share"
                    symbol: "square.and.arrow.up"
                    color: VmColor.textSecondary
                    onClicked: {
                        shareMenu.popup(shareButton, 0, shareButton.height)
                        shareMenu.currentIndex = 0
                    }
                    ShareMenu {
                        id: shareMenu
                        link: box.model.imageLink
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: VmColor.border }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            ColumnLayout {
                width: scroller.availableWidth - 2 * VmSpacing.xl
                x: VmSpacing.xl
                spacing: VmSpacing.lg

                Item { Layout.preferredHeight: VmSpacing.xl - VmSpacing.lg }

                // The image, at most 600 high, fitted to the width; the arrows over its edges.
                Item {
                    id: imageArea
                    Layout.fillWidth: true
                    readonly property real fittedHeight: image.status === Image.Ready && image.implicitWidth > 0
                        ? width * image.implicitHeight / image.implicitWidth : width * 3 / 4
                    Layout.preferredHeight: Math.min(600, fittedHeight)

                    Rectangle {
                        anchors.centerIn: parent
                        height: parent.height
                        width: Math.min(parent.width, height * 4 / 3)
                        visible: image.status !== Image.Ready
                        radius: VmRadius.md
                        color: VmColor.border
                        SymbolImage {
                            anchors.centerIn: parent
                            symbol: "photo"
                            color: VmColor.textTertiary
                            size: 32
                        }
                        Spinner {
                            anchors.centerIn: parent
                            visible: image.status === Image.Loading
                            width: 60
                            height: 60
                        }
                    }
                    Image {
                        id: image
                        objectName: "lightboxImage"
                        anchors.fill: parent
                        // A new photo's address replaces the picture at once.
                        source: box.model.imageURL
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        cache: false
                        Accessible.role: Accessible.Graphic
                        Accessible.name: box.model.caption !== "" ? box.model.caption : "Photo by " + box.model.uploaderName
                    }
                    ArrowButton {
                        objectName: "previousPhotoButton"
                        visible: box.model.canGoPrevious
                        anchors.left: parent.left
                        anchors.leftMargin: VmSpacing.md
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Previous Photo"
                        symbol: "chevron.left"
                        onClicked: box.model.goPrevious()
                    }
                    ArrowButton {
                        objectName: "nextPhotoButton"
                        visible: box.model.canGoNext
                        anchors.right: parent.right
                        anchors.rightMargin: VmSpacing.md
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Next Photo"
                        symbol: "chevron.right"
                        onClicked: box.model.goNext()
                    }
                }

                // A long name ends in an ellipsis rather than widening the page.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: VmSpacing.sm
                    PersonCircle { size: 32; symbolSize: 14 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "uploaderName"
                            Layout.fillWidth: true
                            text: box.model.uploaderName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                        }
                        Row {
                            spacing: VmSpacing.md
                            Label {
                                visible: text !== ""
                                text: box.model.uploadedAt
                                textFormat: Text.PlainText
                                font: VmFont.caption
                                color: VmColor.textTertiary
                            }
                            Row {
                                visible: box.model.viewsText !== ""
                                spacing: VmSpacing.xs
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: "eye"
                                    color: VmColor.textTertiary
                                    size: 11
                                }
                                Label {
                                    text: box.model.viewsText
                                    font: VmFont.caption
                                    color: VmColor.textTertiary
                                }
                            }
                        }
                    }
                }

                Label {
                    objectName: "photoCaption"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: box.model.caption
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VmFont.body
                    color: VmColor.textPrimary
                }

                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: VmColor.border }

                // The comments of the photo shown.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: VmSpacing.md
                    Label {
                        objectName: "commentsHeading"
                        text: box.model.commentsHeading
                        font: VmFont.bodyMedium
                        color: VmColor.textSecondary
                        Accessible.role: Accessible.Heading
                    }
                    Spinner {
                        visible: box.model.isLoadingComments
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                    }
                    Label {
                        visible: !box.model.isLoadingComments && box.model.comments.length === 0
                        text: "No comments yet"
                        font: VmFont.caption
                        color: VmColor.textTertiary
                    }
                    Repeater {
                        model: box.model.isLoadingComments ? [] : box.model.comments
                        delegate: RowLayout {
                            id: commentRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: VmSpacing.sm
                            PersonCircle {
                                Layout.alignment: Qt.AlignTop
                                size: 24
                                symbolSize: 10
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Row {
                                    id: commentLine
                                    Layout.fillWidth: true
                                    spacing: VmSpacing.xs
                                    Label {
                                        // A long name gives way to the time.
                                        width: Math.min(implicitWidth, commentLine.width - commentLine.spacing
                                                        - commentTime.implicitWidth)
                                        text: commentRow.modelData.author
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.family: VmFont.systemFamily
                                        font.pixelSize: 12
                                        font.weight: Font.Medium
                                        color: VmColor.textPrimary
                                    }
                                    Label {
                                        id: commentTime
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: text !== ""
                                        text: commentRow.modelData.createdAt
                                        textFormat: Text.PlainText
                                        font.family: VmFont.systemFamily
                                        font.pixelSize: 10
                                        color: VmColor.textTertiary
                                    }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: commentRow.modelData.body
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: VmFont.body
                                    color: VmColor.textSecondary
                                }
                            }
                        }
                    }
                }

                Item { Layout.preferredHeight: VmSpacing.xl - VmSpacing.lg }
            }
        }

        Rectangle {
            visible: box.model.isSignedIn
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        ColumnLayout {
            objectName: "commentComposer"
            visible: box.model.isSignedIn
            Layout.fillWidth: true
            Layout.margins: VmSpacing.md
            spacing: VmSpacing.xs
            Label {
                visible: text !== ""
                text: box.model.composer.errorMessage
                textFormat: Text.PlainText
                font: VmFont.caption
                color: VmColor.systemRed
            }
            RowLayout {
                spacing: VmSpacing.sm
                TextField {
                    id: commentField
                    objectName: "commentField"
                    Layout.fillWidth: true
                    Accessible.name: "Add a comment"
                    placeholderText: "Add a comment..."
                    placeholderTextColor: VmColor.textTertiary
                    font: VmFont.body
                    color: VmColor.textPrimary
                    padding: VmSpacing.sm
                    background: Rectangle { radius: 8; color: VmColor.surface }
                    text: box.model.composer.text
                    onTextEdited: box.model.composer.text = text
                    onAccepted: box.model.postComment()
                    FocusRing { shown: commentField.activeFocus; ownerRadius: 8 }
                }
                IconButton {
                    objectName: "sendCommentButton"
                    text: "Send Comment"
                    symbol: "paperplane.fill"
                    color: box.model.composer.canSend ? VmColor.accent : VmColor.textTertiary
                    enabled: box.model.composer.canSend
                    fallbackFocus: commentField
                    onClicked: box.model.postComment()
                }
            }
        }
    }

    component ArrowButton: IconButton {
        symbolSize: 18
        color: "white"
        padding: VmSpacing.md
        background: Rectangle { radius: width / 2; color: Qt.rgba(0, 0, 0, 0.5) }
    }

    component PersonCircle: Rectangle {
        property int size: 24
        property int symbolSize: 10
        implicitWidth: size
        implicitHeight: size
        radius: size / 2
        color: VmColor.border
        SymbolImage {
            anchors.centerIn: parent
            symbol: "person.fill"
            color: VmColor.textTertiary
            size: parent.symbolSize
        }
    }
}
