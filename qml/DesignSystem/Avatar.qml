import QtQuick
import QtQuick.Controls.impl
import Velmora

// A member's picture, 16 pt and round: the picture stretched to the square, or a grey disc
// with a person.
Canvas {
    id: avatar
    property url source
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
        ctx.fillStyle = VmColor.border
        ctx.fill()
        if (String(source) !== "" && isImageLoaded(source))
            ctx.drawImage(source, 0, 0, width, height)
    }
    Component.onCompleted: if (String(source) !== "") loadImage(source)
    IconImage {
        anchors.centerIn: parent
        visible: String(avatar.source) === ""
        name: SymbolIcon.themeName("person.fill")
        color: VmColor.textTertiary
        width: 8
        height: 8
    }
}
