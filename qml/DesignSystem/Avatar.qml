import QtQuick
import Velmora

// A member's picture, 16 pt and round: the picture stretched to the square, or a grey disc
// with a person.
Canvas {
    id: avatar
    property url source
    // The placeholder, shown until the picture is drawn (no address, loading or failed).
    property string placeholderSymbol: "person.fill"
    property color placeholderColor: VmColor.textTertiary
    property color placeholderFill: VmColor.border
    property real symbolSize: 8
    property bool pictureShown: false
    implicitWidth: 16
    implicitHeight: 16
    onSourceChanged: if (String(source) !== "") loadImage(source)
    onImageLoaded: requestPaint()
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
        if (pictureShown)
            ctx.drawImage(source, 0, 0, width, height)
    }
    Component.onCompleted: if (String(source) !== "") loadImage(source)
    SymbolImage {
        anchors.centerIn: parent
        visible: !avatar.pictureShown
        symbol: avatar.placeholderSymbol
        color: avatar.placeholderColor
        size: avatar.symbolSize
    }
}
