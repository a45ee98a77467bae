pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The search field of a screen's header: a magnifier, the field and, while it holds any text
// (blanks too), a button that empties it.
Rectangle {
    id: bar
    property string text
    property string placeholderText
    property string accessibleName
    signal edited(string text)
    // The clear button, after `edited("")`.
    signal cleared()
    // Return in the field.
    signal accepted()

    implicitHeight: searchRow.implicitHeight + 2 * VmSpacing.sm
    radius: VmRadius.sm
    color: VmColor.surface
    FocusRing {
        shown: searchField.activeFocus
    }
    RowLayout {
        id: searchRow
        anchors.fill: parent
        anchors.margins: VmSpacing.sm
        SymbolImage {
            symbol: "magnifyingglass"
            color: VmColor.textTertiary
            size: 14
        }
        TextField {
            id: searchField
            objectName: "searchField"
            Layout.fillWidth: true
            Accessible.name: bar.accessibleName
            placeholderText: bar.placeholderText
            placeholderTextColor: VmColor.textTertiary
            font: VmFont.body
            color: VmColor.textPrimary
            background: null
            padding: 0
            text: bar.text
            onTextEdited: bar.edited(text)
            onAccepted: bar.accepted()
        }
        IconButton {
            objectName: "clearSearchButton"
            visible: bar.text !== ""
            text: "Clear Search"
            symbol: "xmark.circle.fill"
            onClicked: {
                bar.edited("")
                bar.cleared()
            }
        }
    }
}
