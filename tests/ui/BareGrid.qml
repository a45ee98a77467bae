import QtQuick

// The physical limit for the episode grid's scrolling: a plain GridView with the same cells,
// each one picture and two lines of text, placed where the episode grid is. It takes its
// episodes page by page as the episode grid does: `nearEnd` asks for the next page once the
// last row comes into view, and the harness appends it.
Item {
    id: root
    property rect gridArea
    property real cardWidth
    property real cellWidth
    property real cellHeight
    property real leftMargin
    property real rightMargin
    property real verticalMargin

    signal nearEnd()

    function appendPage(page: var) {
        episodes.append(page)
    }

    ListModel { id: episodes }

    GridView {
        id: grid
        objectName: "bareGrid"
        x: root.gridArea.x
        y: root.gridArea.y
        width: root.gridArea.width
        height: root.gridArea.height
        clip: true
        leftMargin: root.leftMargin
        rightMargin: root.rightMargin
        topMargin: root.verticalMargin
        bottomMargin: root.verticalMargin
        cellWidth: root.cellWidth
        cellHeight: root.cellHeight
        model: episodes
        delegate: Column {
            required property string title
            required property string thumbnail
            required property string views
            width: root.cardWidth
            Image {
                width: root.cardWidth
                height: Math.round(root.cardWidth * 9 / 16)
                fillMode: Image.PreserveAspectCrop
                source: parent.thumbnail
            }
            Text {
                width: root.cardWidth
                text: parent.title
                color: "white"
                elide: Text.ElideRight
            }
            Text {
                text: parent.views + " views"
                color: "gray"
            }
        }
        function checkEnd() {
            if (count > 0 && contentY + height >= contentHeight - cellHeight)
                root.nearEnd()
        }
        onContentYChanged: checkEnd()
        onContentHeightChanged: checkEnd()
    }
}
