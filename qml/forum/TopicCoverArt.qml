pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// Cover art: the picture when it has an address, the caption when it has text.
Column {
    id: coverArt
    property TopicDetailViewModel model
    objectName: "coverArt"
    visible: coverArt.model.hasCoverArt
    x: VmSpacing.xl
    width: parent.width - 2 * VmSpacing.xl
    bottomPadding: VmSpacing.lg
    spacing: VmSpacing.sm
    Rectangle {
        visible: String(coverArt.model.coverArtImage) !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        width: 320
        height: 320
        radius: VmRadius.md
        color: coverImage.status === Image.Ready ? "transparent" : VmColor.border
        clip: true
        Image {
            id: coverImage
            objectName: "coverArtImage"
            anchors.fill: parent
            source: coverArt.model.coverArtImage
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            visible: status === Image.Ready
            Accessible.role: Accessible.Graphic
            Accessible.name: coverArt.model.coverArtCaption !== "" ? coverArt.model.coverArtCaption : "Cover art"
        }
    }
    Label {
        objectName: "coverArtCaption"
        visible: text !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: coverArt.model.coverArtCaption
        font: VmFont.caption
        color: VmColor.textTertiary
        Component.onCompleted: font.letterSpacing = 1.2
    }
}
