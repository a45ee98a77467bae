pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The dashboard's "From the Vaza Var": the forum's newest topics, each with its category's dot,
// author, comments and votes; a row opens its topic.
Column {
    id: topicsSection
    objectName: "topicsSection"
    required property HomeViewModel model
    spacing: VmSpacing.md
    HomeSectionHeader {
        width: parent.width
        title: "From the Vaza Var"
        actionText: "View All"
        actionName: "View All Topics"
        onAction: topicsSection.model.viewAll(SidebarTabInfo.vazavar)
    }
    Column {
        id: topicList
        width: parent.width
        Repeater {
            model: topicsSection.model.topics
            delegate: Column {
                id: topic
                required property int index
                required property string title
                required property string category
                required property string authorName
                required property string commentCountText
                required property real voteScore
                required property string voteScoreText
                required property bool hasDivider
                required property string accessibleName
                width: topicList.width

                Pressable {
                    objectName: "topicRow"
                    width: parent.width
                    height: topicContent.implicitHeight + 2 * VmSpacing.sm
                    ringRadius: VmRadius.sm
                    Accessible.name: topic.accessibleName
                    onActivated: topicsSection.model.selectTopic(topic.index)
                    HoverRow {
                        anchors.fill: parent
                        RowLayout {
                            id: topicContent
                            y: VmSpacing.sm
                            width: parent.width
                            spacing: VmSpacing.md
                            Rectangle {
                                objectName: "categoryDot"
                                visible: topic.category !== ""
                                Layout.preferredWidth: 8
                                Layout.preferredHeight: 8
                                radius: 4
                                color: VmColor.categoryColor(topic.category)
                            }
                            Column {
                                id: topicText
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    width: parent.width
                                    text: topic.title
                                    textFormat: Text.PlainText
                                    font: VmFont.bodyMedium
                                    color: VmColor.textPrimary
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Row {
                                    id: topicLine
                                    spacing: VmSpacing.sm
                                    Label {
                                        anchors.verticalCenter: parent.verticalCenter
                                        // A long name gives way to the counts.
                                        width: Math.min(implicitWidth, topicText.width - comments.width
                                                        - votes.width - 2 * topicLine.spacing)
                                        text: topic.authorName
                                        textFormat: Text.PlainText
                                        font: VmFont.caption
                                        color: VmColor.textSecondary
                                        elide: Text.ElideRight
                                    }
                                    Stat {
                                        id: comments
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbolSize: 10
                                        symbol: "bubble.right"
                                        text: topic.commentCountText
                                        tint: VmColor.textTertiary
                                    }
                                    Stat {
                                        id: votes
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbolSize: 10
                                        objectName: "voteScore"
                                        symbol: "arrow.up"
                                        text: topic.voteScoreText
                                        tint: topic.voteScore > 0 ? VmColor.accent : VmColor.textTertiary
                                    }
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "topicDivider"
                    visible: topic.hasDivider
                    width: parent.width
                    height: 1
                    color: VmColor.border
                }
            }
        }
    }
}
