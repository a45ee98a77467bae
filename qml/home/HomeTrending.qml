pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The dashboard's "Most Fired Up": the episodes with the most fires, picture, title and fires,
// in a row that scrolls sideways.
Column {
    id: trendingSection
    objectName: "trendingSection"
    required property HomeViewModel model
    required property HomeSight sight
    spacing: VmSpacing.md

    HomeSectionHeader {
        width: parent.width
        title: "Most Fired Up"
    }
    HomeLazyStrip {
        spacing: VmSpacing.md
        model: trendingSection.model.trending
        delegate: Column {
            id: trendingItem
            objectName: "trendingItem"
            required property string title
            required property url thumbnail
            required property string firesText
            readonly property HomeReach reach: HomeReach {
                sight: trendingSection.sight
                section: trendingSection
                item: trendingSection
            }
            width: 160
            spacing: VmSpacing.xs
            Rectangle {
                objectName: "trendingPicture"
                visible: String(trendingItem.thumbnail) !== ""
                width: 160
                height: 120
                radius: VmRadius.sm
                color: VmColor.border
                clip: true
                Image {
                    anchors.fill: parent
                    source: trendingItem.reach.reached ? trendingItem.thumbnail : ""
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                    sourceSize.height: height
                    visible: status === Image.Ready
                }
            }
            Label {
                width: 160
                text: trendingItem.title
                textFormat: Text.PlainText
                font: VmFont.caption
                color: VmColor.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                spacing: VmSpacing.xs
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "flame.fill"
                    size: 10
                    color: VmColor.accent
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: trendingItem.firesText
                    font: VmFont.caption
                    color: VmColor.accent
                }
            }
        }
    }
}
