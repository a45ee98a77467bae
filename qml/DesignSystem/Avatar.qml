import QtQuick
import QtQuick.Controls.impl
import Velmora

// A member's picture, 16 pt and round: the picture stretched to the square, or a grey disc
// with a person.
Canvas {
    id: avatar
    property url source
    property real symbolSize: 8
    // The person also stands in while the picture loads and when it fails, not only without one.
    property bool symbolUntilLoaded: false
    property bool pictureLoaded: false
    implicitWidth: 16
    implicitHeight: 16
    // A picture another avatar has loaded already reports no load of its own.
    function load() {
        pictureLoaded = false
        if (String(source) === "")
            return
        loadImage(source)
        if (isImageLoaded(source)) {
            pictureLoaded = true
            requestPaint()
        }
    }
    onSourceChanged: load()
    onImageLoaded: {
        pictureLoaded = isImageLoaded(source)
        requestPaint()
    }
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
    Component.onCompleted: load()
    IconImage {
        anchors.centerIn: parent
        visible: String(avatar.source) === "" || (avatar.symbolUntilLoaded && !avatar.pictureLoaded)
        name: SymbolIcon.themeName("person.fill")
        color: VmColor.textTertiary
        width: avatar.symbolSize
        height: avatar.symbolSize
    }
}
