pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The guest list's section delegate: the heading above the honorary cast members, nothing above
// the ranked guests. The list loads it by address.
Item {
    id: heading
    required property string section
    readonly property bool honorary: section === "true"
    width: ListView.view.width
    height: honorary ? title.implicitHeight + VmSpacing.xl + VmSpacing.sm : 0
    Row {
        id: title
        visible: heading.honorary
        x: VmSpacing.xl
        y: VmSpacing.xl
        spacing: VmSpacing.sm
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "pawprint.fill"
            color: VmColor.honoraryCast
            size: 16
        }
        Label {
            text: "Honorary Cast Members"
            font: VmFont.headline
            color: VmColor.textPrimary
        }
    }
}
