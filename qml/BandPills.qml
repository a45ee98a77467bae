import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import Velmora

// The bands of an episode as outlined chips that wrap onto new lines; a click reports the
// band's slug.
FlowLayout {
    id: pills

    // [{slug, name}]
    property var bands: []
    signal tapped(string slug)

    spacing: VmSpacing.sm
    visible: bands.length > 0

    Repeater {
        model: pills.bands
        delegate: Item {
            id: chip
            objectName: "bandChip"
            required property var modelData
            implicitWidth: row.implicitWidth + 2 * VmSpacing.sm
            implicitHeight: row.implicitHeight + 2 * VmSpacing.xs
            width: implicitWidth
            height: implicitHeight
            opacity: area.containsMouse ? 0.75 : 1
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("About: %1").arg(chip.modelData.name)
            Accessible.onPressAction: pills.tapped(chip.modelData.slug)
            Keys.onSpacePressed: pills.tapped(chip.modelData.slug)
            Keys.onReturnPressed: pills.tapped(chip.modelData.slug)
            MotionSafeAnimation on opacity { NumberAnimation { duration: 120; easing.type: Easing.InOutQuad } }

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "transparent"
                border.width: chip.activeFocus ? 2 : 1
                border.color: chip.activeFocus ? VmColor.textPrimary : VmColor.accent
            }
            Row {
                id: row
                anchors.centerIn: parent
                spacing: VmSpacing.xs
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: SymbolIcon.themeName("guitars")
                    color: VmColor.accent
                    width: 11
                    height: 11
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("About: %1").arg(chip.modelData.name)
                    textFormat: Text.PlainText
                    font.family: VmFont.caption.family
                    font.pixelSize: VmFont.caption.pixelSize
                    font.weight: Font.Medium
                    color: VmColor.accent
                }
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: SymbolIcon.themeName("chevron.right")
                    color: VmColor.accent
                    width: 9
                    height: 9
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: pills.tapped(chip.modelData.slug)
            }
        }
    }
}
