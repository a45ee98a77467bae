import QtQuick
import QtQuick.Controls.impl
import Velmora

// One of the app's symbols, by its symbol name, as a square icon in one colour.
IconImage {
    property string symbol
    property int size
    name: SymbolIcon.themeName(symbol)
    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
}
