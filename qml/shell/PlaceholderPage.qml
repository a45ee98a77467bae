pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A page whose screen is not here yet: its title and, where it has one, a back action.
Item {
    id: page
    property string title
    property string subtitle
    property bool showBack: false
    signal back()

    Button {
        id: backButton
        visible: page.showBack
        x: VmSpacing.xl
        y: VmSpacing.xl
        text: "Back"
        icon.name: SymbolIcon.themeName("chevron.left")
        flat: true
        // A flat button draws its text and icon in windowText.
        palette.windowText: VmColor.textSecondary
        onClicked: page.back()
    }
    Column {
        anchors.centerIn: parent
        spacing: VmSpacing.sm
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.subtitle
            visible: text !== ""
            font: VmFont.caption
            color: VmColor.textTertiary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.title
            textFormat: Text.PlainText
            font: VmFont.display
            color: VmColor.textPrimary
        }
    }
}
