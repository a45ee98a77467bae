pragma Singleton
import QtQuick

// The one source of the app's colours: one dark look with a gold accent.
QtObject {
    readonly property color accent: Qt.rgba(0.96, 0.77, 0.09, 1)
    readonly property color accentSecondary: Qt.rgba(0.91, 0.59, 0.10, 1)
    // Leading to trailing edge, for progress bars and capsule-shaped accent fills.
    readonly property Gradient accentGradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(0.96, 0.77, 0.09, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.91, 0.59, 0.10, 1) }
    }
    readonly property color background: Qt.rgba(0.067, 0.067, 0.067, 1)
    readonly property color sidebarBackground: Qt.rgba(0.118, 0.125, 0.157, 1)
    readonly property color surface: Qt.rgba(0.10, 0.10, 0.10, 1)
    readonly property color border: Qt.rgba(0.18, 0.18, 0.18, 1)
    readonly property color hoverHighlight: Qt.rgba(0.2, 0.2, 0.2, 1)
    readonly property color textPrimary: Qt.rgba(1, 1, 1, 1)
    readonly property color textSecondary: Qt.rgba(0.75, 0.75, 0.75, 1)
    readonly property color textTertiary: Qt.rgba(0.55, 0.55, 0.55, 1)
    readonly property color danger: Qt.rgba(0.95, 0.30, 0.30, 1)
    // The system's named colours, in their dark-appearance values, for badges and status labels.
    readonly property color systemRed: Qt.rgba(1, 0.27, 0.23, 1)
    readonly property color systemOrange: Qt.rgba(1, 0.62, 0.04, 1)
    readonly property color systemBlue: Qt.rgba(0.04, 0.52, 1, 1)
    readonly property color systemGreen: Qt.rgba(0.19, 0.82, 0.35, 1)
    // The sign-in buttons' fills. Google's blue is its darker shade, under which the white
    // label still reads (the lighter one gives it 3.6:1).
    readonly property color googleFill: Qt.rgba(0.20, 0.40, 0.84, 1)
    readonly property color facebookFill: Qt.rgba(0.23, 0.35, 0.60, 1)
    readonly property color honoraryCast: Qt.rgba(0.82, 0.41, 0.12, 1)
    readonly property color honoraryCastBackground: Qt.rgba(0.55, 0.27, 0.07, 0.2)

    readonly property var categoryColors: ({
        "general": Qt.rgba(0.4, 0.6, 0.8, 1),
        "episodes": accent,
        "hot_take": Qt.rgba(0.95, 0.4, 0.3, 1),
        "new_music": Qt.rgba(0.5, 0.8, 0.5, 1),
        "gear_talk": Qt.rgba(0.7, 0.5, 0.9, 1),
        "concert_report": Qt.rgba(0.9, 0.6, 0.3, 1),
        "question": Qt.rgba(0.4, 0.75, 0.9, 1),
        "updates": Qt.rgba(0.8, 0.8, 0.3, 1)
    })

    // Text on a fill the site chooses (a member's badge): white or black, whichever stands out
    // more against it by relative luminance.
    function inkOn(fill) {
        const linear = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const l = 0.2126 * linear(fill.r) + 0.7152 * linear(fill.g) + 0.0722 * linear(fill.b)
        return (l + 0.05) * (l + 0.05) < 1.05 * 0.05 ? textPrimary : Qt.rgba(0, 0, 0, 1)
    }

    // The colour of a forum category by its wire key, letter case counting.
    function categoryColor(key) {
        return categoryColors.hasOwnProperty(key) ? categoryColors[key] : Qt.rgba(0.5, 0.5, 0.5, 1)
    }
}
