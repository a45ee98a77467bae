pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The dashboard's "Following": what the members the member follows have done lately.
Column {
    id: followingSection
    objectName: "followingSection"
    required property HomeViewModel model
    spacing: VmSpacing.md
    HomeSectionHeader {
        width: parent.width
        title: "Following"
    }
    Column {
        id: activityList
        width: parent.width
        Repeater {
            model: followingSection.model.activity
            delegate: Column {
                id: activity
                objectName: "activityRow"
                required property string symbol
                required property string summary
                required property string actorName
                required property string timeAgo
                required property bool hasDivider
                width: activityList.width
                RowLayout {
                    width: parent.width
                    height: implicitHeight + 2 * VmSpacing.sm
                    spacing: VmSpacing.sm
                    Item {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 12
                        SymbolImage {
                            objectName: "activitySymbol"
                            anchors.centerIn: parent
                            symbol: activity.symbol
                            size: 12
                            color: VmColor.accent
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            width: parent.width
                            text: activity.summary
                            textFormat: Text.PlainText
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Label {
                            width: parent.width
                            text: activity.actorName
                            textFormat: Text.PlainText
                            font: VmFont.caption
                            color: VmColor.textTertiary
                            elide: Text.ElideRight
                        }
                    }
                    Label {
                        text: activity.timeAgo
                        textFormat: Text.PlainText
                        font.family: VmFont.systemFamily
                        font.pixelSize: 10
                        color: VmColor.textTertiary
                    }
                }
                Rectangle {
                    visible: activity.hasDivider
                    width: parent.width
                    height: 1
                    color: VmColor.border
                }
            }
        }
    }
}
