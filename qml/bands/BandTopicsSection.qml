pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// "Vaza Var Discussions": the band's forum topics, the first six unless expanded; the rows are
// for reading only. A new band starts collapsed.
Column {
    id: section
    property var topics: []
    property real bandId
    property bool expanded: false
    readonly property int shownCount: expanded ? topics.length : Math.min(6, topics.length)
    onBandIdChanged: expanded = false

    spacing: VmSpacing.md

    Label {
        text: "Vaza Var Discussions"
        font: VmFont.headline
        color: VmColor.textPrimary
    }
    Repeater {
        model: section.topics.slice(0, section.shownCount)
        delegate: Rectangle {
            id: row
            required property var modelData
            objectName: "bandTopicRow"
            width: section.width
            implicitHeight: rowColumn.implicitHeight + 2 * VmSpacing.md
            radius: VmRadius.sm
            color: VmColor.surface
            Column {
                id: rowColumn
                x: VmSpacing.md
                y: VmSpacing.md
                width: parent.width - 2 * VmSpacing.md
                spacing: VmSpacing.xs
                Label {
                    width: parent.width
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: VmFont.body
                    color: VmColor.textPrimary
                }
                Row {
                    spacing: VmSpacing.md
                    Stat { symbol: "arrow.up"; text: row.modelData.voteScore; tint: VmColor.textTertiary }
                    Stat { symbol: "bubble.left"; text: row.modelData.commentCount; tint: VmColor.textTertiary }
                }
            }
        }
    }
    PlainButton {
        id: toggle
        objectName: "topicsToggle"
        visible: section.topics.length > 6
        width: section.width
        topPadding: VmSpacing.sm
        text: section.expanded ? "Show less" : "See more..."
        onClicked: section.expanded = !section.expanded
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            text: toggle.text
            font: VmFont.caption
            color: VmColor.accent
        }
    }
}
