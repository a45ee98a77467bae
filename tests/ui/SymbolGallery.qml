import QtQuick
import QtQuick.Controls.impl
import Velmora

// Every symbol of the table beside its theme icon, tinted as the views tint them: small on
// the window background and on a surface, and large enough to see what it shows.
Rectangle {
    id: gallery
    color: VmColor.background

    Grid {
        x: VmSpacing.lg
        y: VmSpacing.lg
        columns: 4
        columnSpacing: VmSpacing.lg
        rowSpacing: VmSpacing.sm

        Repeater {
            model: SymbolIcon.symbols()
            delegate: Rectangle {
                required property string modelData
                width: 330
                height: 56
                radius: VmRadius.sm
                color: VmColor.surface

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: VmSpacing.sm
                    spacing: VmSpacing.md
                    IconImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: SymbolIcon.themeName(modelData)
                        width: 40
                        height: 40
                        sourceSize: Qt.size(40, 40)
                        color: VmColor.textPrimary
                    }
                    IconImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: SymbolIcon.themeName(modelData)
                        width: 16
                        height: 16
                        sourceSize: Qt.size(16, 16)
                        color: VmColor.accent
                    }
                    IconImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: SymbolIcon.themeName(modelData)
                        width: 12
                        height: 12
                        sourceSize: Qt.size(12, 12)
                        color: VmColor.textSecondary
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: modelData
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                        }
                        Text {
                            text: SymbolIcon.themeName(modelData)
                            font: VmFont.caption
                            color: VmColor.textTertiary
                        }
                    }
                }
            }
        }
    }
}
