pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Photos tab: the fan photos as a grid loaded page by page, the member's tabs, the upload by
// file or drop with its banner, and the lightbox of the photo opened.
Item {
    id: view
    // The app makes the gallery's model for this view unless one is given.
    property VelmoraApp app
    property PhotosViewModel model: app ? app.makePhotosViewModel(view) : null
    readonly property int state: model.displayState

    Component.onCompleted: model.appear()

    // The lightbox takes the keyboard when it opens, so its keys work at once, and gives it back
    // to the card it was opened from when it closes with the keyboard still in it.
    property bool lightboxHeldFocus: false
    Loader {
        id: lightbox
        anchors.fill: parent
        active: view.state === PhotosViewModel.Lightbox
        onLoaded: (item as Item).forceActiveFocus()
        // Loaded by address: a component declared here would be bound to this file, and Qt 6.4's
        // Loader cannot make one.
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active && !item)
                setSource("PhotoDetailView.qml", { model: Qt.binding(() => view.model.detail) })
        }
        Connections {
            target: lightbox.item as Item
            // Losing the focus because it closes does not count.
            function onActiveFocusChanged() {
                if (view.state === PhotosViewModel.Lightbox)
                    view.lightboxHeldFocus = (lightbox.item as Item).activeFocus
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: view.state !== PhotosViewModel.Lightbox
        onVisibleChanged: {
            if (visible && view.lightboxHeldFocus) {
                view.lightboxHeldFocus = false
                grid.forceActiveFocus()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.topMargin: VmSpacing.md
            Layout.bottomMargin: VmSpacing.md
            spacing: VmSpacing.md
            Label {
                text: view.model.title
                font: VmFont.title
                color: VmColor.textPrimary
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: uploadButton
                objectName: "uploadButton"
                visible: view.model.isSignedIn
                enabled: !view.model.isUploading
                text: view.model.isUploading ? "Uploading..." : "Upload Photo"
                focusPolicy: Qt.TabFocus
                leftPadding: VmSpacing.md
                rightPadding: VmSpacing.md
                topPadding: VmSpacing.sm
                bottomPadding: VmSpacing.sm
                opacity: enabled ? 1 : 0.6
                Accessible.onPressAction: uploadButton.clicked()
                Keys.onReturnPressed: uploadButton.clicked()
                Keys.onEnterPressed: uploadButton.clicked()
                onClicked: picker.open()
                contentItem: Row {
                    spacing: VmSpacing.xs
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "plus"
                        color: VmColor.background
                        size: 12
                    }
                    Label {
                        text: uploadButton.text
                        font: VmFont.caption
                        color: VmColor.background
                    }
                }
                background: Rectangle {
                    radius: height / 2
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: VmColor.accent }
                        GradientStop { position: 1; color: VmColor.accentSecondary }
                    }
                }
                FocusRing { ownerRadius: uploadButton.height / 2 }
            }
        }

        Item {
            id: content
            Layout.fillWidth: true
            Layout.fillHeight: true

            PageStatus {
                anchors.fill: parent
                loading: view.state === PhotosViewModel.Loading
                loadingText: "Loading photos..."
                messageColumnName: "photosError"
                showsMessage: view.state === PhotosViewModel.Failed
                message: view.model.errorMessage
                onActionClicked: view.model.retry()
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                visible: view.state === PhotosViewModel.Content

                RowLayout {
                    visible: view.model.isSignedIn
                    Layout.fillWidth: true
                    Layout.leftMargin: VmSpacing.xl
                    Layout.rightMargin: VmSpacing.xl
                    Layout.topMargin: VmSpacing.sm
                    Layout.bottomMargin: VmSpacing.sm
                    spacing: VmSpacing.sm
                    Repeater {
                        model: 3
                        delegate: AbstractButton {
                            id: chip
                            required property int index
                            objectName: "photoTab" + index
                            readonly property bool selected: view.model.photoTab === index
                            text: view.model.tabLabel(index)
                            focusPolicy: Qt.TabFocus
                            leftPadding: VmSpacing.md
                            rightPadding: VmSpacing.md
                            topPadding: VmSpacing.xs + 2
                            bottomPadding: VmSpacing.xs + 2
                            Accessible.checkable: true
                            Accessible.checked: selected
                            Accessible.onPressAction: chip.clicked()
                            Keys.onReturnPressed: chip.clicked()
                            Keys.onEnterPressed: chip.clicked()
                            onClicked: view.model.photoTab = index
                            contentItem: Label {
                                text: chip.text
                                font: VmFont.caption
                                color: chip.selected ? VmColor.background : VmColor.textSecondary
                            }
                            background: Rectangle {
                                radius: height / 2
                                color: chip.selected ? VmColor.accent : VmColor.surface
                            }
                            FocusRing { ownerRadius: chip.height / 2 }
                        }
                    }
                    Item { Layout.fillWidth: true }
                }

                Rectangle {
                    visible: view.model.isSignedIn
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: VmColor.border
                }

                PhotoGrid {
                    id: grid
                    objectName: "photoGrid"
                    screen: view.model
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    leftMargin: VmSpacing.xl
                    rightMargin: VmSpacing.xl
                    topMargin: VmSpacing.xl
                    bottomMargin: VmSpacing.xl
                    spacing: VmSpacing.sm
                    // Adaptive columns of 200 to 300 pixels, 8 apart, sharing the width. Rows of
                    // cards, each row as tall as its tallest card: a card takes its picture's own
                    // aspect, so the rows differ in height.
                    readonly property real available: width - leftMargin - rightMargin
                    readonly property int columns: Math.max(1, Math.floor((available + VmSpacing.sm)
                                                                          / (200 + VmSpacing.sm)))
                    readonly property real cardWidth: Math.min(300, Math.floor((available + VmSpacing.sm) / columns)
                                                                    - VmSpacing.sm)
                    // The photo that has the keyboard focus: arrows move it, a row at a time up and down.
                    property int currentPhoto: -1
                    readonly property int photoCount: view.model.photoRows.photoCount
                    cacheBuffer: 300
                    // Rows that leave the view are reused for those that come in.
                    reuseItems: true
                    model: view.model.photoRows
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                    boundsBehavior: Flickable.StopAtBounds
                    keyNavigationEnabled: false

                    Binding {
                        target: view.model.photoRows
                        property: "columns"
                        value: grid.columns
                    }

                    // One menu for the whole grid, made out for the photo it opens on.
                    ShareMenu {
                        id: menu
                        objectName: "photoMenu"
                        property int photo: -1
                        openLink: photo >= 0 ? view.model.imageLinkAt(photo) : ""
                        link: photo >= 0 ? view.model.photoLinkAt(photo) : ""
                    }

                    // The cell of a photo whose row is built, else null.
                    function cellAt(photo) {
                        const row = itemAtIndex(Math.floor(photo / columns)) as PhotoGridRow
                        return row ? row.cellAt(photo % columns) : null
                    }

                    function focusPhoto(photo) {
                        if (photoCount === 0)
                            return
                        currentPhoto = Math.max(0, Math.min(photoCount - 1, photo))
                        currentIndex = Math.floor(currentPhoto / columns)
                        positionViewAtIndex(currentIndex, ListView.Contain)
                    }

                    activeFocusOnTab: true
                    Accessible.role: Accessible.List
                    Accessible.name: "Fan photos"
                    onActiveFocusChanged: {
                        if (!activeFocus || count === 0)
                            return
                        if (currentPhoto < 0) {
                            const row = indexAt(available / 2, Math.max(0, contentY) + VmSpacing.xl)
                            focusPhoto(Math.max(0, row) * columns)
                        } else {
                            focusPhoto(currentPhoto)
                        }
                    }
                    onColumnsChanged: if (currentPhoto >= 0) focusPhoto(currentPhoto)
                    Keys.onPressed: event => {
                        const steps = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1,
                                        [Qt.Key_Up]: -columns, [Qt.Key_Down]: columns }
                        const step = steps[event.key]
                        if (step === undefined || event.modifiers !== Qt.NoModifier)
                            return
                        focusPhoto(Math.max(currentPhoto, 0) + step)
                        event.accepted = true
                    }

                    delegate: PhotoGridRow {
                        id: photoRow
                        required property var cells
                        width: grid.available
                        height: cards.height
                        repeater: cardRepeater

                        Row {
                            id: cards
                            // The columns centred, a short last row under the first ones.
                            x: Math.max(0, (grid.available - grid.columns * (grid.cardWidth + VmSpacing.sm)
                                            + VmSpacing.sm) / 2)
                            spacing: VmSpacing.sm
                            Repeater {
                                id: cardRepeater
                                // By count, so a row the list reuses for other photos keeps its cards.
                                model: photoRow.cells.length
                                delegate: FocusScope {
                                    id: cell
                                    required property int index
                                    readonly property var modelData: photoRow.cells[index]
                                    readonly property int photoIndex: modelData.index
                                    // The picture's width over its height: its own once it has
                                    // come; until then the record's, when the site gives it;
                                    // else (and after a failure) the square placeholder.
                                    readonly property real aspect: thumb.status === Image.Ready && thumb.implicitHeight > 0
                                                                   ? thumb.implicitWidth / thumb.implicitHeight
                                                                   : thumb.status === Image.Loading && modelData.aspect > 0
                                                                     ? modelData.aspect : 1
                                    // A card the row lets go of has no parent until it goes.
                                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                    width: grid.cardWidth
                                    height: card.height
                                    focus: photoIndex === grid.currentPhoto

                                    function open() {
                                        grid.currentPhoto = cell.photoIndex
                                        view.model.selectPhoto(cell.photoIndex)
                                    }
                                    function openMenuFromKeyboard() {
                                        menu.photo = cell.photoIndex
                                        menu.popup(card, VmSpacing.xl, VmSpacing.xl)
                                        menu.currentIndex = 0
                                    }

                                    HoverLift {
                                        id: card
                                        objectName: "photoCard"
                                        width: grid.cardWidth
                                        height: cardColumn.height
                                        radius: VmRadius.sm
                                        liftScale: 1.02
                                        focus: true
                                        Accessible.role: Accessible.Button
                                        Accessible.name: cell.modelData.accessibleText
                                        Accessible.onPressAction: cell.open()
                                        Keys.onSpacePressed: cell.open()
                                        Keys.onReturnPressed: cell.open()
                                        Keys.onEnterPressed: cell.open()
                                        Keys.onMenuPressed: cell.openMenuFromKeyboard()
                                        Keys.onPressed: event => {
                                            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                                cell.openMenuFromKeyboard()
                                                event.accepted = true
                                            }
                                        }

                                        Rectangle {
                                            width: card.width
                                            height: card.height
                                            radius: VmRadius.sm
                                            color: VmColor.surface
                                            clip: true
                                            Column {
                                                id: cardColumn
                                                width: parent.width
                                                Item {
                                                    width: parent.width
                                                    height: Math.round(width / cell.aspect)
                                                    Rectangle {
                                                        anchors.fill: parent
                                                        visible: thumb.status !== Image.Ready
                                                        color: VmColor.border
                                                        SymbolImage {
                                                            anchors.centerIn: parent
                                                            symbol: "photo"
                                                            color: VmColor.textTertiary
                                                            size: 28
                                                        }
                                                        Spinner {
                                                            anchors.centerIn: parent
                                                            visible: thumb.status === Image.Loading
                                                            // Quick loads, as while scrolling back, show
                                                            // the still placeholder and make no frames.
                                                            delay: 300
                                                            width: 60
                                                            height: 60
                                                        }
                                                    }
                                                    Image {
                                                        id: thumb
                                                        anchors.fill: parent
                                                        source: cell.modelData.thumbnail
                                                        // Decoded at the card's width, never the full picture.
                                                        sourceSize.width: grid.cardWidth
                                                        fillMode: Image.PreserveAspectFit
                                                        asynchronous: true
                                                        cache: false
                                                    }
                                                }
                                                Label {
                                                    visible: cell.modelData.caption !== ""
                                                    width: parent.width
                                                    padding: VmSpacing.sm
                                                    text: cell.modelData.caption
                                                    textFormat: Text.PlainText
                                                    wrapMode: Text.Wrap
                                                    maximumLineCount: 2
                                                    elide: Text.ElideRight
                                                    font: VmFont.caption
                                                    color: VmColor.textSecondary
                                                }
                                            }
                                        }
                                        FocusRing {
                                            shown: card.activeFocus
                                            ownerRadius: VmRadius.sm
                                        }
                                    }
                                    MouseArea {
                                        anchors.fill: card
                                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: mouse => {
                                            if (mouse.button === Qt.RightButton) {
                                                grid.currentPhoto = cell.photoIndex
                                                menu.photo = cell.photoIndex
                                                menu.popup()
                                            } else {
                                                cell.open()
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // Files and image data dropped on the grid are uploaded, each on its own.
                    DropArea {
                        anchors.fill: parent
                        onEntered: drag => { drag.accepted = view.model.isSignedIn }
                        onDropped: drop => {
                            const images = []
                            if (!drop.hasUrls) {
                                for (const format of drop.formats) {
                                    if (format.startsWith("image/")) {
                                        images.push(drop.getDataAsArrayBuffer(format))
                                        break
                                    }
                                }
                            }
                            drop.accepted = view.model.handleDrop(drop.urls, images)
                        }
                    }
                }
            }
        }
    }

    // The upload banner over the top edge.
    Label {
        id: banner
        objectName: "uploadBanner"
        readonly property bool shown: view.model.uploadMessage !== ""
        property string lastText
        anchors.horizontalCenter: parent.horizontalCenter
        y: shown ? VmSpacing.md : -height
        opacity: shown ? 1 : 0
        text: shown ? view.model.uploadMessage : lastText
        onTextChanged: if (shown) lastText = text
        textFormat: Text.PlainText
        font: VmFont.caption
        color: VmColor.systemGreen
        padding: VmSpacing.sm
        leftPadding: VmSpacing.md
        rightPadding: VmSpacing.md
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        background: Rectangle { radius: height / 2; color: VmColor.surface }
        MotionSafeAnimation on y { NumberAnimation { duration: VmAnimation.standardDuration } }
        MotionSafeAnimation on opacity { NumberAnimation { duration: VmAnimation.standardDuration } }
    }

    PhotoFileDialog {
        id: picker
        title: "Choose a photo to upload"
        onPicked: files => view.model.uploadFile(files[0])
    }
}
