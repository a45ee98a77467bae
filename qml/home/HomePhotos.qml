pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The dashboard's "Fan Photos": the newest fan photos in a row that scrolls sideways.
Column {
    id: photosSection
    objectName: "photosSection"
    required property HomeViewModel model
    required property HomeSight sight
    spacing: VmSpacing.md
    HomeSectionHeader {
        width: parent.width
        title: "Fan Photos"
        actionText: "View All"
        actionName: "View All Fan Photos"
        onAction: photosSection.model.viewAll(SidebarTabInfo.photos)
    }
    HomeLazyStrip {
        spacing: VmSpacing.sm
        model: photosSection.model.photos
        delegate: Rectangle {
            id: photo
            objectName: "photoThumbnail"
            required property url thumbnail
            readonly property HomeReach reach: HomeReach {
                sight: photosSection.sight
                section: photosSection
                item: photosSection
            }
            width: 120
            height: 120
            radius: VmRadius.sm
            color: VmColor.border
            clip: true
            Image {
                anchors.fill: parent
                source: photo.reach.reached ? photo.thumbnail : ""
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: width
                sourceSize.height: height
                visible: status === Image.Ready
            }
        }
    }
}
