import QtQuick
import QtQuick.Controls
import Velmora

// The signed-in member's row, which opens the profile, and "Sign Out".
Column {
    id: memberArea
    objectName: "memberArea"
    required property SidebarModel model
    required property SignInModel signIn

    spacing: VmSpacing.sm

    Pressable {
        objectName: "memberRow"
        width: parent.width
        height: 28
        Accessible.name: memberArea.model.accountName
        onActivated: memberArea.model.showProfile = true

        HoverRow {
            width: parent.width
            height: parent.height
            Row {
                x: VmSpacing.xs
                anchors.verticalCenter: parent.verticalCenter
                spacing: VmSpacing.sm
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "person.circle.fill"
                    size: 16
                    color: VmColor.accent
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: memberArea.width - 40
                    text: memberArea.model.accountName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: VmFont.caption
                    color: VmColor.textSecondary
                }
            }
        }
    }
    Pressable {
        objectName: "signOutButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: signOutLabel.implicitWidth + 2 * VmSpacing.xs
        height: signOutLabel.implicitHeight + 2
        ringRadius: 4
        ringSpread: 1
        Accessible.name: signOutLabel.text
        onActivated: memberArea.signIn.signOut()
        Label {
            id: signOutLabel
            anchors.centerIn: parent
            text: "Sign Out"
            font: VmFont.caption
            color: VmColor.textTertiary
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
