pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The dashboard's "Recent Episodes": a grid of episode cards, as many columns as the model
// gives. A card opens its episode; a right click, the menu key or Shift+F10 asks for its menu.
Column {
    id: recentSection
    objectName: "recentEpisodesSection"
    required property HomeViewModel model
    required property HomeSight sight
    spacing: VmSpacing.md

    // The card of the episode at `index` asks for its menu: at the pointer, or, from the
    // keyboard, over `card`.
    signal menuRequested(int index, Item card, bool fromKeyboard)

    HomeSectionHeader {
        width: parent.width
        title: "Recent Episodes"
        actionText: "View All"
        actionName: "View All Episodes"
        onAction: recentSection.model.viewAll(SidebarTabInfo.episodes)
    }
    Grid {
        id: recentGrid
        objectName: "recentGrid"
        columns: recentSection.model.columns
        columnSpacing: VmSpacing.lg
        rowSpacing: VmSpacing.lg
        readonly property real cardWidth: Math.floor((recentSection.width - (columns - 1) * columnSpacing) / columns)
        Repeater {
            model: recentSection.model.recentEpisodes
            delegate: Item {
                id: cell
                required property int index
                required property string title
                required property url thumbnail
                required property real progress
                required property string bandName
                required property string guestText
                required property string viewCountText
                required property string likeCountText
                required property string accessibleText
                readonly property HomeReach reach: HomeReach {
                    sight: recentSection.sight
                    section: recentSection
                    item: cell
                    offset: recentGrid.y + cell.y
                }
                width: recentGrid.cardWidth
                height: card.implicitHeight

                function open() {
                    recentSection.model.selectRecentEpisode(cell.index)
                }
                function openMenu(fromKeyboard) {
                    recentSection.menuRequested(cell.index, card, fromKeyboard)
                }

                EpisodeCard {
                    id: card
                    objectName: "recentEpisodeCard"
                    width: parent.width
                    activeFocusOnTab: true
                    Accessible.onPressAction: cell.open()
                    Keys.onSpacePressed: cell.open()
                    Keys.onReturnPressed: cell.open()
                    Keys.onEnterPressed: cell.open()
                    Keys.onMenuPressed: cell.openMenu(true)
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                            cell.openMenu(true)
                            event.accepted = true
                        }
                    }
                    title: cell.title
                    thumbnail: cell.reach.reached ? cell.thumbnail : ""
                    progress: cell.progress
                    bandName: cell.bandName
                    guestText: cell.guestText
                    viewCountText: cell.viewCountText
                    likeCountText: cell.likeCountText
                    accessibleText: cell.accessibleText
                    FocusRing {
                        shown: card.activeFocus
                        ownerRadius: VmRadius.md
                    }
                }
                MouseArea {
                    anchors.fill: card
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: Qt.PointingHandCursor
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton)
                            cell.openMenu(false)
                        else
                            cell.open()
                    }
                }
            }
        }
    }
}
