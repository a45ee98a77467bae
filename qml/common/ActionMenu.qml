import QtQuick
import QtQuick.Controls.Basic
import Velmora

// A menu that holds the actions that apply and nothing else. `actions` lists them in order,
// each { text, run } with, when needed, `name` (the item's object name), `color` (its text
// colour) and `separated` (a line above it). An action that does not apply is left out of the
// list: it has no item, so neither the pointer nor the keyboard can reach it. The items are
// made as the menu opens, and made again when the list changes while it is open. An entry's
// text may come from the site: an "&" in it is shown as it stands.
Menu {
    id: actionMenu
    property var actions: []

    onAboutToShow: build()
    onActionsChanged: if (visible) build()

    function build() {
        while (count > 0)
            removeItem(itemAt(0))
        for (const action of actions) {
            if (action.separated)
                addItem(separatorComponent.createObject(actionMenu.contentItem))
            addItem(itemComponent.createObject(actionMenu.contentItem, { entry: action }))
        }
    }

    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: itemComponent
        MenuItem {
            required property var entry
            objectName: entry.name ?? ""
            text: VmText.literal(entry.text)
            Accessible.name: entry.text
            onTriggered: entry.run()
            // Only a given colour is set: the palette's own stays inherited.
            Component.onCompleted: if (entry.color !== undefined) palette.windowText = entry.color
        }
    }
}
