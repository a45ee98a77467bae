pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.impl
import Velmora

// One of the app's symbols, by its symbol name, in one colour: the one item the views draw a
// symbol with. `size` is its size in points, the item's own unless a layout or anchors give it
// another. The picture is always made for the size the item has, at the screen's pixel density
// (the image applies the density to `sourceSize` itself), never at the theme's nominal 16 px.
Item {
    id: symbolItem

    property string symbol
    property real size: 16
    // The tint; transparent keeps the theme's own colours.
    property color color: "transparent"

    implicitWidth: size
    implicitHeight: size

    IconImage {
        objectName: "symbolPicture"
        anchors.fill: parent
        name: SymbolIcon.themeName(symbolItem.symbol)
        color: symbolItem.color
        sourceSize.width: Math.ceil(symbolItem.width)
        sourceSize.height: Math.ceil(symbolItem.height)
    }
}
