pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The page of one guest: avatar, name, episodes and badges, "View Profile" for a guest linked to
// a member, the bio, every episode, and the guests who appeared with this one. A new slug
// reloads this same page, which keeps showing the guest it has until the new one arrives.
Item {
    id: view
    property VelmoraApp app
    property string guestSlug
    // The app makes the page's model unless one is given.
    property GuestDetailViewModel model: app ? app.makeGuestDetailViewModel(view) : null

    onGuestSlugChanged: if (model) model.guestSlug = guestSlug
    Component.onCompleted: {
        model.guestSlug = guestSlug
        model.appear()
    }

    readonly property int state: model.displayState

    PageBackButton {
        objectName: "guestBackButton"
        z: 2
        onClicked: view.model.back()
    }

    PageStatus {
        anchors.fill: parent
        loading: view.state === GuestDetailViewModel.Loading
        loadingText: "Loading guest..."
        showsMessage: view.state === GuestDetailViewModel.Failed
        message: view.model.errorMessage
        onActionClicked: view.model.retry()
    }

    Flickable {
        id: page
        objectName: "guestPage"
        visible: view.state === GuestDetailViewModel.Content
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Column {
            id: content
            width: page.width
            // Room at the top for the back button.
            topPadding: VmSpacing.xl + 40
            bottomPadding: VmSpacing.xl
            spacing: VmSpacing.xxxl

            RowLayout {
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                spacing: VmSpacing.lg
                Avatar {
                    objectName: "guestAvatar"
                    Layout.preferredWidth: 80
                    Layout.preferredHeight: 80
                    Layout.alignment: Qt.AlignVCenter
                    source: view.model.avatarURL
                    placeholderSymbol: view.model.isDog ? "pawprint.fill" : "person.circle.fill"
                    placeholderColor: view.model.isDog ? VmColor.honoraryCast : VmColor.textTertiary
                    placeholderFill: view.model.isDog ? VmColor.honoraryCastBackground : VmColor.border
                    symbolSize: view.model.isDog ? 32 : 40
                    crops: true
                }
                Column {
                    Layout.fillWidth: true
                    spacing: VmSpacing.sm
                    Label {
                        objectName: "guestName"
                        width: parent.width
                        text: view.model.name
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VmFont.display
                        color: VmColor.textPrimary
                    }
                    Row {
                        spacing: VmSpacing.md
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: VmSpacing.xs
                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "play.circle"
                                color: VmColor.textSecondary
                                size: 14
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.model.episodeCountText
                                font: VmFont.bodyMedium
                                color: VmColor.textSecondary
                            }
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.model.isDog
                            text: "Honorary Cast Member"
                            font: VmFont.caption
                            color: VmColor.honoraryCast
                            leftPadding: VmSpacing.sm
                            rightPadding: VmSpacing.sm
                            topPadding: 2
                            bottomPadding: 2
                            background: Rectangle { radius: height / 2; color: VmColor.honoraryCastBackground }
                        }
                    }
                    Row {
                        spacing: VmSpacing.md
                        PlainButton {
                            id: profileButton
                            objectName: "viewProfileButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.model.hasLinkedProfile
                            text: "View Profile"
                            onClicked: view.model.viewProfile()
                            contentItem: Row {
                                spacing: VmSpacing.xs
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: "person.circle"
                                    color: VmColor.accent
                                    size: 14
                                }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: profileButton.text
                                    font: VmFont.bodyMedium
                                    color: VmColor.accent
                                }
                            }
                        }
                        ShareButton {
                            objectName: "guestShareButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.model.guestLink !== ""
                            link: view.model.guestLink
                        }
                    }
                }
            }

            Column {
                objectName: "guestBio"
                visible: view.model.bio !== ""
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                spacing: VmSpacing.sm
                Label { text: "About"; font: VmFont.headline; color: VmColor.textPrimary }
                Label {
                    width: parent.width
                    text: view.model.bio
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: VmFont.body.pixelSize + 4 + 6
                    font: VmFont.body
                    color: VmColor.textSecondary
                }
            }

            EpisodesSection {
                objectName: "guestEpisodes"
                flickable: page
                visible: view.model.episodes.length > 0
                width: parent.width
                episodes: view.model.episodes
                collapsedCount: -1
                onSelected: index => view.model.selectEpisode(index)
            }

            Column {
                objectName: "coGuests"
                visible: view.model.coGuests.length > 0
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                spacing: VmSpacing.md
                Label { text: "Also Appeared With"; font: VmFont.headline; color: VmColor.textPrimary }
                FlowLayout {
                    id: coGuestFlow
                    width: parent.width
                    spacing: VmSpacing.sm
                    Repeater {
                        model: view.model.coGuests
                        delegate: PlainButton {
                            id: chip
                            required property var modelData
                            objectName: "coGuestChip"
                            text: VmText.literal(modelData.name)
                            Accessible.name: modelData.name + " " + modelData.countText
                            onClicked: view.model.selectCoGuest(modelData.slug)
                            leftPadding: VmSpacing.md
                            rightPadding: VmSpacing.md
                            topPadding: VmSpacing.sm
                            bottomPadding: VmSpacing.sm
                            // Never wider than the flow: a long name ends in an ellipsis, the count stays.
                            readonly property real nameWidth: Math.ceil(nameMetrics.advanceWidth)
                            readonly property real countWidth: Math.ceil(countMetrics.advanceWidth)
                            readonly property real naturalWidth: nameWidth + VmSpacing.xs + countWidth
                                                                 + leftPadding + rightPadding
                            implicitWidth: coGuestFlow.width > 0 ? Math.min(naturalWidth, coGuestFlow.width)
                                                                 : naturalWidth
                            TextMetrics {
                                id: nameMetrics
                                font: VmFont.bodyMedium
                                text: chip.modelData.name
                            }
                            TextMetrics {
                                id: countMetrics
                                font: VmFont.caption
                                text: chip.modelData.countText
                            }
                            background: HoverRow {
                                // Sized by the chip: the capsule fills it.
                                implicitWidth: 0
                                implicitHeight: 0
                                Rectangle {
                                    objectName: "coGuestCapsule"
                                    anchors.fill: parent
                                    radius: height / 2
                                    color: VmColor.surface
                                    border.width: 1
                                    border.color: VmColor.border
                                }
                            }
                            contentItem: Row {
                                spacing: VmSpacing.xs
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(chip.nameWidth, chip.availableWidth - chip.countWidth
                                                    - parent.spacing)
                                    text: chip.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: VmFont.bodyMedium
                                    color: VmColor.textPrimary
                                }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.countText
                                    font: VmFont.caption
                                    color: VmColor.textTertiary
                                }
                            }
                        }
                    }
                }
            }

            PageCommentsView {
                objectName: "guestPageComments"
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                app: view.app
                pageType: "guest"
                pageId: view.model.guestId
            }
        }
    }

    FocusInView { flickable: page }
}
