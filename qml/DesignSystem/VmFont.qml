pragma Singleton
import QtQuick

// Sizes are in device-independent pixels, the unit of every other length of the app.
QtObject {
    readonly property string systemFamily: Application.font.family
    // Probed once per run; a font installed later counts from the next start.
    readonly property var customFamily: installed("Aptos") ? "Aptos" : undefined
    readonly property string family: customFamily !== undefined ? customFamily : systemFamily
    // For a text of emoji alone: fontconfig's "emoji" family, the colour emoji font. Left to the
    // plain font, some faces (the laughing one among them) come out as its own outline glyphs in
    // the text colour.
    readonly property string emojiFamily: "emoji"

    readonly property font caption: Qt.font({ family: family, pixelSize: 11, weight: Font.Normal })
    readonly property font body: Qt.font({ family: family, pixelSize: 13, weight: Font.Normal })
    readonly property font bodyMedium: Qt.font({ family: family, pixelSize: 14, weight: Font.Medium })
    readonly property font headline: Qt.font({ family: family, pixelSize: 16, weight: Font.DemiBold })
    readonly property font title: Qt.font({ family: family, pixelSize: 20, weight: Font.Bold })
    readonly property real displayTracking: -0.5
    readonly property font display: Qt.font({ family: systemFamily, pixelSize: 32, weight: Font.ExtraBold,
                                              letterSpacing: displayTracking })

    function installed(family) {
        const families = Qt.fontFamilies()
        for (let i = 0; i < families.length; ++i) {
            if (families[i] === family)
                return true
        }
        return false
    }
}
