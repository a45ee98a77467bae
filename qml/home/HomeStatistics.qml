pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The site's figures: its episodes, fan photos and forum topics.
Rectangle {
    id: statistics
    objectName: "statistics"
    required property HomeViewModel model
    height: figures.implicitHeight + 2 * VmSpacing.lg
    radius: VmRadius.md
    color: VmColor.surface
    Row {
        id: figures
        anchors.centerIn: parent
        spacing: VmSpacing.xl
        Statistic { objectName: "episodesFigure"; value: statistics.model.episodesFigure; label: "Episodes" }
        Divider { anchors.verticalCenter: parent.verticalCenter; width: 1; height: 30 }
        Statistic { objectName: "photosFigure"; value: statistics.model.photosFigure; label: "Fan Photos" }
        Divider { anchors.verticalCenter: parent.verticalCenter; width: 1; height: 30 }
        Statistic { objectName: "topicsFigure"; value: statistics.model.topicsFigure; label: "Topics" }
    }

    component Statistic: Column {
        id: statistic
        property string value
        property string label
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        spacing: VmSpacing.xs
        Label {
            objectName: "figureValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: statistic.value
            font.family: VmFont.systemFamily
            font.pixelSize: 22
            font.bold: true
            color: VmColor.accent
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: statistic.label
            font: VmFont.caption
            color: VmColor.textTertiary
        }
    }
}
