import QtQuick

// A row of the photo grid: the cards that its repeater makes, one per column.
FocusScope {
    property Repeater repeater

    // The card of a column, else null.
    function cellAt(column) {
        return repeater ? repeater.itemAt(column) : null
    }
}
