pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// One forum topic of the topic list. Read-only: the list makes the whole row clickable. The vote
// arrows show the score; they are not buttons.
Item {
    id: row

    property string title
    property string preview
    property string category
    property string categoryLabel
    property string barCategory: "general"
    property string timeText
    property string authorName
    property url avatar
    property bool isPinned
    property bool isTopContributor
    property bool isBot
    // The counts as text, every digit; the score's sign also picks its colour.
    property string commentCount: "0"
    property real voteScore
    property string voteScoreText: "0"
    property string viewCount: "0"
    property bool isSelected
    readonly property bool isHovered: hover.hovered
    readonly property color scoreColor: voteScore > 0 ? VmColor.accent
                                       : voteScore < 0 ? VmColor.danger : VmColor.textTertiary

    implicitWidth: 420
    implicitHeight: content.implicitHeight + 2 * VmSpacing.lg
    scale: isHovered && !VmAnimation.reduceMotion ? 1.01 : 1.0
    MotionSafeAnimation on scale {
        NumberAnimation { duration: VmAnimation.hoverDuration; easing.type: Easing.OutQuad }
    }

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: VmRadius.sm
        color: row.isSelected ? VmColor.border
             : row.isHovered ? Qt.rgba(VmColor.border.r, VmColor.border.g, VmColor.border.b, 0.5)
             : "transparent"
        MotionSafeAnimation on color {
            ColorAnimation { duration: VmAnimation.hoverDuration; easing.type: Easing.OutQuad }
        }
    }

    Rectangle {
        objectName: "categoryBar"
        x: 0
        y: VmSpacing.sm
        width: 3
        height: parent.height - 2 * VmSpacing.sm
        radius: 1.5
        color: VmColor.categoryColor(row.barCategory)
    }

    ColumnLayout {
        id: content
        x: VmSpacing.sm
        y: VmSpacing.lg
        width: parent.width - 2 * VmSpacing.sm
        spacing: VmSpacing.sm

        RowLayout {
            Layout.fillWidth: true
            spacing: VmSpacing.sm
            SymbolImage {
                visible: row.isPinned
                symbol: "pin.fill"
                color: VmColor.accent
                size: 10
            }
            Label {
                id: categoryCapsule
                objectName: "categoryCapsule"
                visible: row.category !== ""
                readonly property color tint: VmColor.categoryColor(row.category)
                text: row.categoryLabel
                textFormat: Text.PlainText
                font.family: VmFont.systemFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: tint
                leftPadding: VmSpacing.sm
                rightPadding: VmSpacing.sm
                topPadding: 2
                bottomPadding: 2
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(categoryCapsule.tint.r, categoryCapsule.tint.g, categoryCapsule.tint.b, 0.25)
                }
            }
            Item { Layout.fillWidth: true }
            Label {
                text: row.timeText
                font: VmFont.caption
                color: VmColor.textTertiary
            }
        }

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font.family: VmFont.systemFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: VmColor.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Label {
            objectName: "previewText"
            visible: row.preview !== ""
            Layout.fillWidth: true
            text: row.preview
            textFormat: Text.PlainText
            font: VmFont.body
            color: VmColor.textSecondary
            opacity: 0.75
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: VmSpacing.lg

            RowLayout {
                spacing: VmSpacing.xs
                // Stretched to the square and clipped to a circle; a grey circle stands in while
                // the image loads, when it fails and when there is none.
                Canvas {
                    id: avatarCanvas
                    objectName: "avatar"
                    implicitWidth: 20
                    implicitHeight: 20
                    readonly property string source: String(row.avatar)
                    onSourceChanged: {
                        if (source !== "" && !isImageLoaded(source))
                            loadImage(source)
                        requestPaint()
                    }
                    onImageLoaded: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                        ctx.closePath()
                        ctx.fillStyle = VmColor.border
                        ctx.fill()
                        if (source !== "" && isImageLoaded(source)) {
                            ctx.clip()
                            ctx.drawImage(source, 0, 0, width, height)
                        }
                    }
                }
                Label {
                    text: row.authorName
                    textFormat: Text.PlainText
                    font: VmFont.caption
                    color: VmColor.textSecondary
                    elide: Text.ElideRight
                    Layout.maximumWidth: 160
                }
                SymbolImage {
                    objectName: "topContributorStar"
                    visible: row.isTopContributor
                    symbol: "star.fill"
                    color: VmColor.accent
                    size: 8
                }
                Label {
                    objectName: "botBadge"
                    visible: row.isBot
                    text: "Bot"
                    font.family: VmFont.systemFamily
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    color: "white"
                    leftPadding: 5
                    rightPadding: 5
                    topPadding: 1
                    bottomPadding: 1
                    background: Rectangle { radius: height / 2; color: Qt.rgba(0.39, 0.58, 0.93, 1) }
                }
            }

            Item { Layout.fillWidth: true }

            CountLabel {
                symbol: "bubble.right"
                count: row.commentCount
            }
            RowLayout {
                objectName: "voteScore"
                spacing: 2
                SymbolImage {
                    symbol: "arrow.up"
                    color: row.scoreColor
                    size: 9
                }
                Label {
                    objectName: "voteScoreText"
                    text: row.voteScoreText
                    font.family: VmFont.systemFamily
                    font.pixelSize: 12
                    font.bold: true
                    color: row.scoreColor
                }
                SymbolImage {
                    symbol: "arrow.down"
                    color: row.scoreColor
                    size: 9
                }
            }
            CountLabel {
                symbol: "eye"
                count: row.viewCount
            }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    component CountLabel: RowLayout {
        property string symbol
        property string count
        spacing: VmSpacing.xs
        SymbolImage {
            symbol: parent.symbol
            color: VmColor.textTertiary
            size: 12
        }
        Label {
            text: parent.count
            font: VmFont.caption
            color: VmColor.textTertiary
        }
    }
}
