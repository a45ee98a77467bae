pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The author line of the topic card: a 24-pt picture and the name.
Row {
    id: authorLine
    property url photo
    property string name
    // When set, a longer name ends in an ellipsis.
    property real maximumWidth: -1
    spacing: VmSpacing.sm
    Avatar {
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: authorLine.photo
        placeholderSymbol: ""
    }
    Label {
        objectName: "authorName"
        anchors.verticalCenter: parent.verticalCenter
        width: authorLine.maximumWidth < 0 ? implicitWidth
                                           : Math.min(implicitWidth, authorLine.maximumWidth - 24 - authorLine.spacing)
        text: authorLine.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: VmFont.bodyMedium
        color: VmColor.textSecondary
    }
}
