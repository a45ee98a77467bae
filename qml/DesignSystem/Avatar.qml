pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// A member's picture, 16 pt and round: the picture stretched to the square (or, with `crops`,
// filling it with its own aspect, the excess cut off), or a grey disc with a person.
Canvas {
    id: avatar
    property url source
    // The placeholder, shown until the picture is drawn (no address, loading or failed); with
    // no symbol, the plain disc.
    property string placeholderSymbol: "person.fill"
    property color placeholderColor: VmColor.textTertiary
    property color placeholderFill: VmColor.border
    property real symbolSize: 8
    // The symbol only without an address: while a picture loads, and after it fails, the disc
    // stays plain.
    property bool plainUntilLoaded: false
    // Fill the circle keeping the picture's aspect, cut to the middle, instead of stretching it.
    property bool crops: false
    property bool pictureShown: false
    implicitWidth: 16
    implicitHeight: 16
    onSourceChanged: if (String(source) !== "") loadImage(source)
    onImageLoaded: requestPaint()
    onCropsChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
        ctx.closePath()
        ctx.clip()
        ctx.fillStyle = placeholderFill
        ctx.fill()
        pictureShown = String(source) !== "" && isImageLoaded(source)
        if (!pictureShown)
            return
        const picture = crops ? ctx.createImageData(String(source)) : null
        if (picture && picture.width > 0 && picture.height > 0) {
            // The largest middle part of the picture with the frame's aspect.
            const scale = Math.min(picture.width / width, picture.height / height)
            const w = width * scale
            const h = height * scale
            ctx.drawImage(source, (picture.width - w) / 2, (picture.height - h) / 2, w, h, 0, 0, width, height)
        } else {
            ctx.drawImage(source, 0, 0, width, height)
        }
    }
    Component.onCompleted: if (String(source) !== "") loadImage(source)
    SymbolImage {
        objectName: "avatarPlaceholderSymbol"
        anchors.centerIn: parent
        visible: avatar.placeholderSymbol !== "" && !avatar.pictureShown
                 && !(avatar.plainUntilLoaded && String(avatar.source) !== "")
        symbol: avatar.placeholderSymbol
        color: avatar.placeholderColor
        size: avatar.symbolSize
    }
}
