import QtQuick

// The physical limit for the episode grid's scrolling: a plain GridView with the same cells,
// each one picture and two lines of text, placed where the episode grid is.
Item {
    property int episodeCount
    property string thumbnailBase
    property rect gridArea
    property real cardWidth
    property real cellWidth
    property real cellHeight
    property real leftMargin
    property real rightMargin
    property real verticalMargin

    GridView {
        objectName: "bareGrid"
        x: gridArea.x
        y: gridArea.y
        width: gridArea.width
        height: gridArea.height
        clip: true
        leftMargin: parent.leftMargin
        rightMargin: parent.rightMargin
        topMargin: verticalMargin
        bottomMargin: verticalMargin
        cellWidth: parent.cellWidth
        cellHeight: parent.cellHeight
        model: episodeCount
        delegate: Column {
            required property int index
            width: cardWidth
            Image {
                width: cardWidth
                height: Math.round(cardWidth * 9 / 16)
                fillMode: Image.PreserveAspectCrop
                source: thumbnailBase + (index % 12 + 1) + ".png"
            }
            Text {
                width: cardWidth
                text: "Episode " + (index + 1) + ": Riffs, Road Stories and a Very Long Title"
                color: "white"
                elide: Text.ElideRight
            }
            Text {
                text: (1234567 / (index + 1)).toFixed(0) + " views"
                color: "gray"
            }
        }
    }
}
