pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A menu-style picker: its title and the current choice; the menu lists "none" first, then
// the choices. An empty `chosen` is none.
AbstractButton {
    id: picker
    property string title
    property string noneText
    property var choices: []
    property string chosen
    signal chose(string choice)

    readonly property string shownText: chosen === "" ? noneText : chosen
    // The choices come from the site ("R&B"): shown as they stand, never as mnemonics.
    readonly property string plainText: title + ": " + shownText
    text: VmText.literal(plainText)
    font: VmFont.caption
    focusPolicy: Qt.StrongFocus
    leftPadding: VmSpacing.sm
    rightPadding: VmSpacing.sm
    topPadding: VmSpacing.xs
    bottomPadding: VmSpacing.xs
    Accessible.role: Accessible.ComboBox
    Accessible.name: plainText
    Accessible.onPressAction: picker.clicked()
    Keys.onReturnPressed: picker.clicked()
    Keys.onEnterPressed: picker.clicked()
    Keys.onSpacePressed: picker.clicked()
    onClicked: {
        menu.popup(picker, 0, picker.height)
        menu.currentIndex = Math.max(0, choices.indexOf(chosen) + 1)
    }

    contentItem: Row {
        spacing: VmSpacing.xs
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: picker.title
            font: picker.font
            color: VmColor.textTertiary
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: picker.shownText
            font: picker.font
            color: VmColor.textPrimary
        }
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.down"
            color: VmColor.textTertiary
            size: 10
        }
    }
    background: Rectangle {
        radius: VmRadius.sm
        color: picker.hovered ? VmColor.surface : "transparent"
    }
    FocusRing {
        ownerRadius: VmRadius.sm
    }

    Menu {
        id: menu
        objectName: picker.objectName + "Popup"
        focus: true
        MenuItem {
            text: VmText.literal(picker.noneText)
            Accessible.name: picker.noneText
            checkable: true
            checked: picker.chosen === ""
            onTriggered: picker.chose("")
        }
        Repeater {
            model: picker.choices
            delegate: MenuItem {
                required property string modelData
                text: VmText.literal(modelData)
                Accessible.name: modelData
                checkable: true
                checked: picker.chosen === modelData
                onTriggered: picker.chose(modelData)
            }
        }
    }
}
