pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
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
        delegate: Pressable {
            id: chip
            objectName: "bandChip"
            required property var modelData
            // A chip is never wider than the flow: a long name ends in an ellipsis instead.
            readonly property real naturalWidth: guitar.width + label.implicitWidth + chevron.width
                                                 + 2 * row.spacing + 2 * VmSpacing.sm
            implicitWidth: pills.width > 0 ? Math.min(naturalWidth, pills.width) : naturalWidth
            implicitHeight: row.implicitHeight + 2 * VmSpacing.xs
            width: implicitWidth
            height: implicitHeight
            ringRadius: height / 2
            Accessible.name: label.text
            onActivated: pills.tapped(chip.modelData.slug)
            opacity: hover.hovered ? 0.75 : 1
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
                SymbolImage {
                    id: guitar
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "guitars"
                    color: VmColor.accent
                    size: 11
                }
                Label {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, chip.width - (chip.naturalWidth - implicitWidth))
                    text: qsTr("About: %1").arg(chip.modelData.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: VmFont.caption.family
                    font.pixelSize: VmFont.caption.pixelSize
                    font.weight: Font.Medium
                    color: VmColor.accent
                }
                SymbolImage {
                    id: chevron
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.right"
                    color: VmColor.accent
                    size: 9
                }
            }
            HoverHandler {
                id: hover
            }
        }
    }
}
