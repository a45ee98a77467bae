import QtQuick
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
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: modelData
                        size: 40
                        color: VmColor.textPrimary
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: modelData
                        size: 16
                        color: VmColor.accent
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: modelData
                        size: 12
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
