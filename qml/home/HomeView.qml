pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// The Home tab: the dashboard of the newest episode, the member's watch history, recent and
// trending episodes, forum topics, followed members' activity, fan photos, the two site pages
// and the site's figures. One of five things shows: a site page opened from its card, "Loading..."
// until the first episodes arrive, the error of the episodes feed with "Retry", or the dashboard,
// whose sections appear one by one as their feeds answer.
Item {
    id: view
    objectName: "homeView"
    // The app makes the screen's model for this view unless one is given.
    property VelmoraApp app
    property HomeViewModel model: app ? app.makeHomeViewModel(view) : null
    readonly property string title: "Velmora"
    readonly property int presentation: model ? model.presentation : HomeViewModel.Loading

    Component.onCompleted: if (model) model.appear()

    Binding {
        target: view.model
        property: "contentWidth"
        value: view.width
        when: view.model !== null
    }

    // A site page takes the dashboard's place; the dashboard stays as it was underneath, its
    // loads still running. From the keyboard the focus goes into the page and, on its way back,
    // to the card that opened it.
    property Item pageCard: null
    function openPage(card, concertGuide) {
        pageCard = card.activeFocus ? card : null
        if (concertGuide)
            model.showConcertGuide = true
        else
            model.showNewReleases = true
    }
    function closePage() {
        const card = page.activeFocus ? pageCard : null
        model.showConcertGuide = false
        model.showNewReleases = false
        if (card)
            card.forceActiveFocus(Qt.TabFocusReason)
    }

    Loader {
        id: page
        objectName: "homePage"
        anchors.fill: parent
        readonly property string file: view.presentation === HomeViewModel.ConcertGuide ? "ConcertGuideView.qml"
                                     : view.presentation === HomeViewModel.NewReleases ? "NewReleasesView.qml" : ""
        // Loaded by address, so the start-up does not compile the pages.
        onFileChanged: {
            if (file !== "")
                setSource(file, { app: view.app })
            else
                source = ""
        }
        onLoaded: {
            if (view.pageCard === null)
                return
            const next = item.nextItemInFocusChain(true)
            for (let p = next; p; p = p.parent) {
                if (p === item) {
                    next.forceActiveFocus(Qt.TabFocusReason)
                    return
                }
            }
        }
        Connections {
            target: page.item
            ignoreUnknownSignals: true
            function onBack() { view.closePage() }
        }
    }

    PageStatus {
        anchors.fill: parent
        loadingName: "homeLoading"
        loading: view.presentation === HomeViewModel.Loading
        loadingText: "Loading..."
        spinnerSize: 32
        messageColumnName: "homeError"
        messageName: "homeErrorMessage"
        showsMessage: view.presentation === HomeViewModel.Error
        message: view.model ? view.model.errorMessage : ""
        onActionClicked: view.model.retry()
    }

    Flickable {
        id: dashboard
        objectName: "homeDashboard"
        visible: view.presentation === HomeViewModel.Dashboard && view.model !== null
        anchors.fill: parent
        contentWidth: width
        contentHeight: stack.implicitHeight + 2 * VmSpacing.xl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: stack
            x: VmSpacing.xl
            y: VmSpacing.xl
            width: dashboard.width - 2 * VmSpacing.xl
            spacing: VmSpacing.xxl

            HomeHero {
                objectName: "homeHero"
                visible: view.model.showsHero
                width: stack.width
                title: view.model.heroTitle
                description: view.model.heroDescription
                thumbnail: view.model.heroThumbnail
                viewsText: view.model.heroViewsText
                firesText: view.model.heroFiresText
                accessibleName: view.model.heroAccessibleName
                onActivated: view.model.selectHero()
            }

            HomeContinueWatching {
                visible: view.model.showsContinueWatching
                width: stack.width
                model: view.model
                sight: homeSight
            }

            HomeRecentEpisodes {
                visible: view.model.showsRecentEpisodes
                width: stack.width
                model: view.model
                sight: homeSight
                onMenuRequested: (index, card, fromKeyboard) => {
                    const menu = view.shareMenu()
                    menu.link = view.model.recentEpisodeLink(index)
                    if (fromKeyboard) {
                        menu.popup(card, VmSpacing.xl, VmSpacing.xl)
                        menu.currentIndex = 0
                    } else {
                        menu.popup()
                    }
                }
            }

            HomeTrending {
                visible: view.model.showsTrending
                width: stack.width
                model: view.model
                sight: homeSight
            }

            HomeTopics {
                visible: view.model.showsTopics
                width: stack.width
                model: view.model
            }

            HomeFollowing {
                visible: view.model.showsFollowing
                width: stack.width
                model: view.model
            }

            HomePhotos {
                visible: view.model.showsPhotos
                width: stack.width
                model: view.model
                sight: homeSight
            }

            RowLayout {
                width: stack.width
                spacing: VmSpacing.md
                HomeFeatureCard {
                    id: concertCard
                    objectName: "concertGuideCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    symbol: "music.mic"
                    text: "Monthly Concert Guide"
                    subtitle: "Check out upcoming shows and tour dates"
                    onClicked: view.openPage(concertCard, true)
                }
                HomeFeatureCard {
                    id: releasesCard
                    objectName: "newReleasesCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    symbol: "music.note.list"
                    text: "New Rock & Metal Releases"
                    subtitle: "Albums dropping this month"
                    onClicked: view.openPage(releasesCard, false)
                }
            }

            HomeStatistics {
                width: stack.width
                model: view.model
            }
        }
    }

    // Which pictures of the dashboard have come within reach, so far.
    HomeSight {
        id: homeSight
        flickable: dashboard
        column: stack
    }

    FocusInView { flickable: dashboard }

    // One menu serves every recent episode card, given the card's link as it opens; it holds
    // "Copy Link" alone. Made when it first opens.
    property ShareMenu recentMenu: null
    function shareMenu(): ShareMenu {
        if (!recentMenu)
            recentMenu = recentMenuComponent.createObject(view) as ShareMenu
        return recentMenu
    }
    Component {
        id: recentMenuComponent
        ShareMenu {
            objectName: "recentEpisodeMenu"
            offersOpen: false
        }
    }
}
