pragma ComponentBehavior: Bound

import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Velmora

// The open panel for photos: the folders and the JPEG, PNG and HEIC files of one folder, from
// which the member picks one file or, with `multiple`, several. Picks are kept in the order
// made, and `chosen` hands them over in that order. Built from the app's own controls, so it
// reads like the rest of the app and behaves alike on every desktop.
//
// Keyboard: arrows, Home and End move in the list; Space picks or drops the file in focus;
// Return opens a folder or chooses (the file in focus too, when nothing else is picked);
// Backspace goes to the enclosing folder; Escape cancels. Ctrl+click picks or drops one file,
// Shift+click the files between the last pick and the one clicked.
Dialog {
    id: panel

    property bool multiple: false
    // The folder shown: the member's home at first, then wherever they went last.
    property url folder: StandardPaths.writableLocation(StandardPaths.HomeLocation)
    // The picked files' URLs, in the order picked. A new folder starts with none.
    property var picks: []
    // The file a Shift+click picks from: the last one picked, by its URL, as rows move when
    // files come and go on disk.
    property url pickAnchor

    signal chosen(var files)

    objectName: "photoFileDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(620, parent ? parent.width - 2 * VmSpacing.xl : 620)
    height: Math.min(480, parent ? parent.height - 2 * VmSpacing.xl : 480)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0

    background: Rectangle {
        color: VmColor.surface
        radius: VmRadius.lg
        border.color: VmColor.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    header: Label {
        text: panel.title
        font: VmFont.headline
        color: VmColor.textPrimary
        elide: Text.ElideRight
        padding: VmSpacing.xl
        bottomPadding: VmSpacing.md
        Accessible.role: Accessible.Heading
    }

    onOpened: {
        panel.picks = []
        panel.pickAnchor = ""
        fileList.forceActiveFocus(Qt.TabFocusReason)
    }

    // Position of a file among the picks, from 1; 0 when it is not picked.
    function pickNumber(fileUrl) {
        const key = String(fileUrl)
        return panel.picks.findIndex(u => String(u) === key) + 1
    }

    function togglePick(row) {
        const key = String(folderModel.get(row, "fileUrl"))
        if (panel.pickNumber(key) > 0) {
            panel.picks = panel.picks.filter(u => String(u) !== key)
        } else {
            const picked = folderModel.get(row, "fileUrl")
            panel.picks = panel.multiple ? panel.picks.concat([picked]) : [picked]
            panel.pickAnchor = picked
        }
    }

    // Picks the files from the last pick to `row`, in the list's order from there.
    function pickRange(row) {
        const anchor = String(panel.pickAnchor) !== "" ? folderModel.indexOf(panel.pickAnchor) : -1
        if (!panel.multiple || anchor < 0) {
            panel.togglePick(row)
            return
        }
        const step = row >= anchor ? 1 : -1
        let picks = panel.picks
        for (let i = anchor; i !== row + step; i += step) {
            if (!folderModel.isFolder(i) && panel.pickNumber(folderModel.get(i, "fileUrl")) === 0)
                picks = picks.concat([folderModel.get(i, "fileUrl")])
        }
        panel.picks = picks
    }

    // Return on a row: a folder opens; a file is picked when nothing else is, then all go.
    function activate(row) {
        if (folderModel.isFolder(row)) {
            panel.goTo(folderModel.get(row, "fileUrl"))
            return
        }
        if (panel.picks.length === 0 || (!panel.multiple && panel.pickNumber(folderModel.get(row, "fileUrl")) === 0))
            panel.togglePick(row)
        panel.choose()
    }

    function choose() {
        if (panel.picks.length === 0)
            return
        const files = panel.picks
        panel.close()
        panel.chosen(files)
    }

    function goTo(folderUrl) {
        panel.returnTo = panel.folder
        panel.picks = []
        panel.pickAnchor = ""
        // A file kept from the folder left (one deleted while in focus) is not looked for here.
        panel.keptInFocus = ""
        panel.folder = folderUrl
    }

    function goUp() {
        if (panel.hasEnclosingFolder)
            panel.goTo(panel.urlOfPath(panel.folderPath.substring(0, panel.folderPath.lastIndexOf("/")) || "/"))
    }

    function urlOfPath(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    // The folder just left, focused in the list when its enclosing folder shows.
    property url returnTo
    // The local path of the folder shown, without a trailing slash (but "/" itself).
    readonly property string folderPath: {
        const path = decodeURIComponent(String(panel.folder).replace(/^file:\/\//, ""))
        return path.length > 1 && path.endsWith("/") ? path.slice(0, -1) : path
    }
    readonly property bool hasEnclosingFolder: panel.folderPath.length > 1
    // The file in focus while the list is rebuilt: when the folder's files change on disk, the
    // model takes every row out and puts the new list in, and the focus returns to this file.
    property url keptInFocus
    function refocusKept() {
        const kept = String(panel.keptInFocus) !== "" ? folderModel.indexOf(panel.keptInFocus) : -1
        if (kept < 0)
            return
        panel.keptInFocus = ""
        fileList.currentIndex = kept
        fileList.positionViewAtIndex(kept, ListView.Contain)
    }
    // The folder whose list has had its first row, or the folder just left, put in focus.
    property url placedIn

    FolderListModel {
        id: folderModel
        folder: panel.folder
        nameFilters: ["*.jpg", "*.jpeg", "*.png", "*.heic"]
        caseSensitive: false
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        sortCaseSensitive: false
        onStatusChanged: {
            // Once for each folder opened: a reload of the same folder (its files changed on
            // disk) leaves the member's place in the list alone.
            if (status !== FolderListModel.Ready || String(panel.placedIn) === String(panel.folder))
                return
            panel.placedIn = panel.folder
            const back = String(panel.returnTo) !== "" ? folderModel.indexOf(panel.returnTo) : -1
            fileList.currentIndex = back >= 0 ? back : 0
            fileList.positionViewAtIndex(fileList.currentIndex, ListView.Contain)
        }
        onRowsAboutToBeRemoved: {
            if (fileList.currentIndex >= 0 && fileList.currentIndex < folderModel.count)
                panel.keptInFocus = folderModel.get(fileList.currentIndex, "fileUrl")
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The path bar: the enclosing folder, and the folder's path, which takes a typed one.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            Layout.bottomMargin: VmSpacing.md
            spacing: VmSpacing.sm
            IconButton {
                objectName: "enclosingFolderButton"
                text: "Enclosing Folder"
                symbol: "arrow.up"
                symbolSize: 14
                padding: VmSpacing.sm
                color: VmColor.textPrimary
                enabled: panel.hasEnclosingFolder
                onClicked: panel.goUp()
            }
            TextField {
                id: pathField
                objectName: "photoFilePath"
                Layout.fillWidth: true
                Accessible.name: "Folder"
                text: panel.folderPath
                font: VmFont.body
                color: VmColor.textPrimary
                selectionColor: VmColor.accent
                selectedTextColor: VmColor.background
                padding: VmSpacing.sm
                background: Rectangle {
                    radius: VmRadius.sm
                    color: VmColor.background
                    border.color: VmColor.border
                }
                // A typed absolute path opens that folder.
                onAccepted: {
                    if (pathField.text.startsWith("/"))
                        panel.goTo(panel.urlOfPath(pathField.text))
                    else
                        pathField.text = panel.folderPath
                }
                FocusRing { ownerRadius: VmRadius.sm }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        ListView {
            id: fileList
            objectName: "photoFileList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            activeFocusOnTab: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            model: folderModel
            // Once the list has taken a rebuilt folder's rows in.
            onCountChanged: panel.refocusKept()
            Accessible.role: Accessible.List
            Accessible.name: "Files"
            ScrollBar.vertical: ScrollBar {}

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Backspace || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                    panel.goUp()
                } else if (event.key === Qt.Key_Home && fileList.count > 0) {
                    fileList.currentIndex = 0
                } else if (event.key === Qt.Key_End && fileList.count > 0) {
                    fileList.currentIndex = fileList.count - 1
                } else {
                    return
                }
                event.accepted = true
            }

            delegate: Rectangle {
                id: fileRow
                required property int index
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                readonly property int pickNumber: fileRow.fileIsDir ? 0 : panel.pickNumber(fileRow.fileUrl)

                objectName: "photoFileRow"
                width: ListView.view.width
                height: 34
                focus: ListView.isCurrentItem
                color: fileRow.pickNumber > 0 ? Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.22)
                     : ListView.isCurrentItem ? VmColor.hoverHighlight : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: fileRow.fileName + (fileRow.fileIsDir ? ", folder" : fileRow.pickNumber > 0 ? ", picked" : "")
                Accessible.selected: fileRow.pickNumber > 0

                Keys.onSpacePressed: {
                    if (!fileRow.fileIsDir)
                        panel.togglePick(fileRow.index)
                }
                Keys.onReturnPressed: panel.activate(fileRow.index)
                Keys.onEnterPressed: panel.activate(fileRow.index)

                SymbolImage {
                    id: rowIcon
                    x: VmSpacing.xl
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: fileRow.fileIsDir ? "folder" : "photo"
                    color: fileRow.fileIsDir ? VmColor.accent : VmColor.textSecondary
                    size: 16
                }
                Label {
                    anchors.left: rowIcon.right
                    anchors.leftMargin: VmSpacing.sm
                    anchors.right: pickBadge.left
                    anchors.rightMargin: VmSpacing.sm
                    anchors.verticalCenter: parent.verticalCenter
                    text: fileRow.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: VmFont.body
                    color: VmColor.textPrimary
                }
                // Where several are picked, the order they go in; otherwise a check.
                Rectangle {
                    id: pickBadge
                    anchors.right: parent.right
                    anchors.rightMargin: VmSpacing.xl
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    radius: 10
                    color: VmColor.accent
                    visible: fileRow.pickNumber > 0
                    Label {
                        anchors.centerIn: parent
                        visible: panel.multiple
                        text: fileRow.pickNumber
                        font: VmFont.caption
                        color: VmColor.background
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        visible: !panel.multiple
                        symbol: "checkmark"
                        color: VmColor.background
                        size: 12
                    }
                }
                FocusRing {
                    shown: fileRow.activeFocus
                    spread: 0
                    ownerRadius: 0
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => {
                        fileList.currentIndex = fileRow.index
                        fileList.forceActiveFocus(Qt.MouseFocusReason)
                        if (fileRow.fileIsDir)
                            return
                        if (mouse.modifiers & Qt.ShiftModifier) {
                            panel.pickRange(fileRow.index)
                        } else if (mouse.modifiers & Qt.ControlModifier || !panel.multiple) {
                            panel.togglePick(fileRow.index)
                        } else {
                            panel.picks = []
                            panel.togglePick(fileRow.index)
                        }
                    }
                    onDoubleClicked: panel.activate(fileRow.index)
                }
            }

            Label {
                anchors.centerIn: parent
                visible: folderModel.status === FolderListModel.Ready && fileList.count === 0
                text: "No folders or photos here"
                font: VmFont.body
                color: VmColor.textSecondary
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: VmSpacing.lg
            Layout.leftMargin: VmSpacing.xl
            Layout.rightMargin: VmSpacing.xl
            spacing: VmSpacing.sm
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "photoFileCancelButton"
                text: "Cancel"
                onClicked: panel.close()
            }
            PushButton {
                objectName: "photoFileOpenButton"
                text: "Open"
                highlighted: true
                enabled: panel.picks.length > 0
                opacity: enabled ? 1 : 0.4
                // The default action stands out: the accent fill, dark text on it.
                palette.dark: VmColor.accent
                palette.brightText: VmColor.background
                onClicked: panel.choose()
            }
        }
    }
}
