pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The page of one band: header with the follow button, statistics, discography, bio, episodes,
// related bands and forum topics. A new slug reloads this same page, which keeps showing the
// previous band until the new one arrives.
Item {
    id: view
    property VelmoraApp app
    property string bandSlug
    // The app makes the page's model unless one is given.
    property BandDetailViewModel model: app ? app.makeBandDetailViewModel(view) : null

    onBandSlugChanged: if (model) model.bandSlug = bandSlug
    Component.onCompleted: {
        model.bandSlug = bandSlug
        model.appear()
    }

    readonly property int state: model.displayState

    PageBackButton {
        objectName: "bandBackButton"
        z: 2
        onClicked: view.model.back()
    }

    PageStatus {
        anchors.fill: parent
        loading: view.state === BandDetailViewModel.Loading || view.state === BandDetailViewModel.Waiting
        loadingText: view.state === BandDetailViewModel.Loading ? "Loading band..." : "Loading..."
        showsMessage: view.state === BandDetailViewModel.Failed
        message: view.model.errorMessage
        onActionClicked: view.model.retry()
    }

    Flickable {
        id: page
        objectName: "bandPage"
        visible: view.state === BandDetailViewModel.Content
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Column {
            id: content
            width: page.width

            // Header: the banner, darkening into the page, with the band's name, facts and actions.
            Item {
                width: parent.width
                height: Math.max(300, headerText.implicitHeight)
                clip: true
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 300
                    color: VmColor.border
                    visible: hero.status !== Image.Ready
                    SymbolImage {
                        anchors.centerIn: parent
                        symbol: "music.mic"
                        color: VmColor.textTertiary
                        size: 60
                    }
                }
                Image {
                    id: hero
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 300
                    source: view.model.heroURL
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.5; color: "transparent" }
                        GradientStop { position: 1; color: VmColor.background }
                    }
                }
                Column {
                    id: headerText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    padding: VmSpacing.xl
                    spacing: VmSpacing.sm
                    Label {
                        objectName: "bandName"
                        width: parent.width - 2 * VmSpacing.xl
                        text: view.model.name
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VmFont.display
                        color: VmColor.textPrimary
                    }
                    Row {
                        spacing: VmSpacing.md
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.model.genre !== undefined && view.model.genre !== null
                            text: visible ? view.model.genre : ""
                            textFormat: Text.PlainText
                            font: VmFont.bodyMedium
                            color: VmColor.accent
                            leftPadding: VmSpacing.sm
                            rightPadding: VmSpacing.sm
                            topPadding: 2
                            bottomPadding: 2
                            background: Rectangle {
                                radius: height / 2
                                color: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.15)
                            }
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.model.era !== undefined && view.model.era !== null
                            text: visible ? view.model.era : ""
                            textFormat: Text.PlainText
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: view.model.episodeCountText
                            font: VmFont.caption
                            color: VmColor.textSecondary
                        }
                    }
                    Row {
                        spacing: VmSpacing.md
                        FollowButton {
                            objectName: "followButton"
                            app: view.app
                            bandId: view.model.bandId
                        }
                        ShareButton {
                            objectName: "bandShareButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.model.bandLink !== ""
                            link: view.model.bandLink
                        }
                    }
                }
            }

            // Statistics: cells sharing the width; an empty bar keeps its padding.
            RowLayout {
                objectName: "bandStats"
                x: VmSpacing.xl
                width: parent.width - 2 * VmSpacing.xl
                height: implicitHeight + 2 * VmSpacing.md
                spacing: VmSpacing.md
                Repeater {
                    model: view.model.statCells
                    delegate: Rectangle {
                        id: statCell
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: cell.implicitHeight + 2 * VmSpacing.md
                        radius: VmRadius.sm
                        color: VmColor.surface
                        Column {
                            id: cell
                            anchors.centerIn: parent
                            spacing: VmSpacing.xs
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: statCell.modelData.value
                                textFormat: Text.PlainText
                                font: VmFont.headline
                                color: VmColor.accent
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: statCell.modelData.label
                                font: VmFont.caption
                                color: VmColor.textTertiary
                            }
                        }
                    }
                }
            }

            Column {
                width: parent.width
                topPadding: VmSpacing.xl
                bottomPadding: VmSpacing.xl
                spacing: VmSpacing.xxxl

                BandShelf {
                    objectName: "discography"
                    visible: view.model.albums.length > 0
                    title: "Discography"
                    cards: view.model.albums
                    cardWidth: 170
                    delegate: albumCard
                }

                Column {
                    objectName: "bandBio"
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
                    objectName: "bandEpisodes"
                    flickable: page
                    visible: view.model.episodes.length > 0
                    width: parent.width
                    episodes: view.model.episodes
                    bandId: view.model.bandId
                    onSelected: index => view.model.selectEpisode(index)
                }

                BandShelf {
                    objectName: "relatedBands"
                    visible: view.model.relatedBands.length > 0
                    title: "Related Bands"
                    cards: view.model.relatedBands
                    cardWidth: 200
                    delegate: relatedCard
                }

                BandTopicsSection {
                    objectName: "bandTopics"
                    visible: view.model.topics.length > 0
                    x: VmSpacing.xl
                    width: parent.width - 2 * VmSpacing.xl
                    topics: view.model.topics
                    bandId: view.model.bandId
                }

                PageCommentsView {
                    objectName: "bandPageComments"
                    x: VmSpacing.xl
                    width: parent.width - 2 * VmSpacing.xl
                    app: view.app
                    pageType: "band"
                    pageId: view.model.bandId
                }
            }
        }
    }

    FocusInView { flickable: page }

    Component {
        id: albumCard
        HoverLift {
            id: album
            required property var modelData
            liftScale: 1.025
            width: 170
            implicitHeight: albumBody.implicitHeight
            Rectangle {
                id: albumBody
                width: 170
                implicitHeight: albumColumn.implicitHeight
                radius: VmRadius.md
                color: VmColor.surface
                clip: true
                Column {
                    id: albumColumn
                    width: parent.width
                    Item {
                        width: 170
                        height: 170
                        Rectangle {
                            anchors.fill: parent
                            color: VmColor.border
                            visible: cover.status !== Image.Ready
                            SymbolImage {
                                anchors.centerIn: parent
                                visible: cover.status !== Image.Loading
                                symbol: "music.note"
                                color: VmColor.textTertiary
                                size: 24
                            }
                            Spinner {
                                anchors.centerIn: parent
                                visible: cover.status === Image.Loading
                                width: 16
                                height: 16
                            }
                        }
                        Image {
                            id: cover
                            anchors.fill: parent
                            source: album.modelData.coverURL
                            asynchronous: true
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 170
                        }
                    }
                    Column {
                        width: parent.width
                        padding: VmSpacing.sm
                        spacing: VmSpacing.xs
                        Label {
                            width: parent.width - 2 * VmSpacing.sm
                            text: album.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                        }
                        Label {
                            visible: text !== ""
                            text: album.modelData.yearText
                            font: VmFont.caption
                            color: VmColor.textTertiary
                        }
                        Row {
                            spacing: VmSpacing.sm
                            Repeater {
                                model: album.modelData.links
                                delegate: IconButton {
                                    required property var modelData
                                    objectName: "streamingLink"
                                    text: VmText.literal("Listen on " + album.modelData.title)
                                    Accessible.name: "Listen on " + album.modelData.title
                                    symbol: modelData.symbol
                                    onClicked: LinkOpener.open(modelData.url)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: relatedCard
        HoverLift {
            id: related
            required property var modelData
            objectName: "relatedBandCard"
            liftScale: 1.025
            width: 200
            implicitHeight: relatedBody.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            Accessible.onPressAction: view.model.selectRelatedBand(related.modelData.slug)
            activeFocusOnTab: true
            Keys.onReturnPressed: view.model.selectRelatedBand(related.modelData.slug)
            Keys.onSpacePressed: view.model.selectRelatedBand(related.modelData.slug)
            Rectangle {
                id: relatedBody
                width: 200
                implicitHeight: relatedColumn.implicitHeight
                radius: VmRadius.sm
                color: VmColor.surface
                clip: true
                Column {
                    id: relatedColumn
                    width: parent.width
                    Item {
                        width: 200
                        height: 110
                        clip: true
                        Rectangle {
                            anchors.fill: parent
                            color: VmColor.border
                            visible: relatedImage.status !== Image.Ready
                            SymbolImage {
                                anchors.centerIn: parent
                                symbol: "music.mic"
                                color: VmColor.textTertiary
                                size: 24
                            }
                        }
                        Image {
                            id: relatedImage
                            anchors.fill: parent
                            source: related.modelData.imageURL
                            asynchronous: true
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 200
                        }
                    }
                    Column {
                        width: parent.width
                        padding: VmSpacing.sm
                        spacing: VmSpacing.xs
                        Label {
                            width: parent.width - 2 * VmSpacing.sm
                            text: related.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                        }
                        Label {
                            width: parent.width - 2 * VmSpacing.sm
                            visible: related.modelData.genre !== undefined && related.modelData.genre !== null
                            text: visible ? related.modelData.genre : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: VmFont.caption
                            color: VmColor.textTertiary
                        }
                    }
                }
            }
            FocusRing {
                shown: related.activeFocus
                ownerRadius: VmRadius.sm
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: view.model.selectRelatedBand(related.modelData.slug)
            }
        }
    }
}
