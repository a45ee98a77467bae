pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The episode page's bar above its list: back, previous and next episode, and the member's
// favorite, watch-later, copy-link and share actions.
Item {
    id: bar
    required property PlayerViewModel model
    height: Math.max(leading.implicitHeight, actions.implicitHeight) + 2 * VmSpacing.sm

    Row {
        id: leading
        x: VmSpacing.lg
        anchors.verticalCenter: parent.verticalCenter
        spacing: VmSpacing.sm

        PlayerPageButton {
            id: backButton
            objectName: "backButton"
            focus: true
            symbol: "chevron.left"
            iconSize: 12
            text: "Back"
            font: VmFont.bodyMedium
            tint: VmColor.accent
            onClicked: bar.model.goBack()
        }
        Row {
            visible: bar.model.showsEpisodeSteps
            anchors.verticalCenter: parent.verticalCenter
            spacing: VmSpacing.xs
            IconButton {
                objectName: "previousButton"
                symbol: "backward.end.fill"
                symbolSize: 11
                text: "Previous Episode"
                enabled: bar.model.hasPreviousEpisode
                color: enabled ? VmColor.textSecondary : VmColor.textTertiary
                // The greyed look is the symbol's own, at 0.3.
                opacity: enabled ? 1 : 0.3
                ToolTip.visible: hovered
                ToolTip.text: text
                ToolTip.delay: 500
                onClicked: bar.model.showPreviousEpisode()
            }
            IconButton {
                objectName: "nextButton"
                symbol: "forward.end.fill"
                symbolSize: 11
                text: "Next Episode"
                enabled: bar.model.hasNextEpisode
                color: enabled ? VmColor.textSecondary : VmColor.textTertiary
                opacity: enabled ? 1 : 0.3
                ToolTip.visible: hovered
                ToolTip.text: text
                ToolTip.delay: 500
                onClicked: bar.model.showNextEpisode()
            }
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: VmSpacing.lg
        anchors.verticalCenter: parent.verticalCenter
        spacing: VmSpacing.md

        IconButton {
            objectName: "favoriteButton"
            visible: bar.model.isSignedIn
            symbol: bar.model.isFavorite ? "heart.fill" : "heart"
            color: bar.model.isFavorite ? VmColor.systemRed : VmColor.textSecondary
            text: bar.model.isFavorite ? "Remove from Favorites" : "Add to Favorites"
            ToolTip.visible: hovered
            ToolTip.text: text
            ToolTip.delay: 500
            onClicked: bar.model.toggleFavoriteAction()
        }
        IconButton {
            objectName: "watchlistButton"
            visible: bar.model.isSignedIn
            symbol: bar.model.isOnWatchlist ? "bookmark.fill" : "bookmark"
            color: bar.model.isOnWatchlist ? VmColor.accent : VmColor.textSecondary
            text: bar.model.isOnWatchlist ? "Remove from Watchlist" : "Watch Later"
            ToolTip.visible: hovered
            ToolTip.text: text
            ToolTip.delay: 500
            onClicked: bar.model.toggleWatchlistAction()
        }
        PlayerPageButton {
            objectName: "copyLinkButton"
            symbol: bar.model.copiedLink ? "checkmark" : "link"
            iconSize: 12
            text: bar.model.copiedLink ? "Copied!" : ""
            font: VmFont.caption
            tint: bar.model.copiedLink ? VmColor.systemGreen : VmColor.textSecondary
            Accessible.name: bar.model.copiedLink ? "Link copied" : "Copy Link"
            onClicked: bar.model.copyLink()
        }
        IconButton {
            id: shareButton
            objectName: "shareButton"
            visible: bar.model.canShare
            symbol: "square.and.arrow.up"
            color: VmColor.textSecondary
            text: "Share"
            onClicked: {
                shareMenu.popup(shareButton, 0, shareButton.height)
                shareMenu.currentIndex = 0
            }
        }
    }

    ShareMenu {
        id: shareMenu
        objectName: "shareMenu"
        link: bar.model.shareLink
    }
}
