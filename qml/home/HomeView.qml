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

    // How far down the dashboard has been in view and, once the member has scrolled, half a
    // screen more. Pictures below it are neither fetched nor decoded until the member scrolls
    // towards them, so at first the pictures in view have the connection to themselves; once
    // fetched they stay, so scrolling back never shows an empty frame.
    readonly property real reach: dashboard.contentY + (dashboard.contentY > 0 ? 1.5 : 1) * dashboard.height
    property real seenTo: reach
    onReachChanged: seenTo = Math.max(seenTo, reach)
    // Whether `item`, a section of the dashboard or a tile inside one, `y` below the section's
    // top, is within that reach. An item its column has not placed yet (still at 0, as it is
    // when it has just been made or shown) is not, nor is anything while the dashboard is
    // hidden. A section whose feed answers before those above it is in reach until they come.
    function seen(section, item, y) {
        return dashboard.visible && section.Positioner.index >= 0 && item.Positioner.index >= 0
                && stack.y + section.y + y < seenTo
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

            Column {
                id: continueSection
                objectName: "continueWatchingSection"
                visible: view.model.showsContinueWatching
                width: stack.width
                spacing: VmSpacing.md
                HomeSectionHeader {
                    width: parent.width
                    title: "Continue Watching"
                    actionText: "Clear"
                    actionName: "Clear Continue Watching"
                    actionColor: VmColor.textTertiary
                    onAction: view.model.clearHistory()
                }
                Strip {
                    id: continueStrip
                    spacing: VmSpacing.md
                    model: view.model.continueWatching
                    delegate: Pressable {
                        id: tile
                        objectName: "continueWatchingTile"
                        required property int index
                        required property string title
                        required property url thumbnail
                        required property real progress
                        required property string accessibleName
                        readonly property Reach reach: Reach { section: continueSection; item: continueSection }
                        width: 180
                        height: tileColumn.implicitHeight
                        ringRadius: VmRadius.sm
                        Accessible.name: accessibleName
                        onActivated: view.model.selectContinueWatching(index)

                        // The lift and its shadow follow the picture.
                        Column {
                            id: tileColumn
                            width: 180
                            spacing: VmSpacing.xs
                            HoverLift {
                                width: 180
                                height: 135
                                liftScale: 1.02
                                glowEnabled: false
                                radius: VmRadius.sm
                                Rectangle {
                                    id: tilePicture
                                    width: 180
                                    height: 135
                                    radius: VmRadius.sm
                                    color: VmColor.border
                                    clip: true
                                    Image {
                                        anchors.fill: parent
                                        source: tile.reach.reached ? tile.thumbnail : ""
                                        asynchronous: true
                                        fillMode: Image.PreserveAspectCrop
                                        sourceSize.width: width
                                        sourceSize.height: height
                                        visible: status === Image.Ready
                                    }
                                    // Drawn as far as the watched fraction reaches; the picture
                                    // cuts off whatever lies past its edge.
                                    Rectangle {
                                        objectName: "progressBar"
                                        visible: tile.progress > 0
                                        anchors.left: parent.left
                                        anchors.bottom: parent.bottom
                                        height: 3
                                        width: view.model.progressBarWidth(tilePicture.width, tile.progress)
                                        color: VmColor.accent
                                    }
                                }
                            }
                            Label {
                                width: 180
                                text: tile.title
                                textFormat: Text.PlainText
                                font: VmFont.caption
                                color: VmColor.textPrimary
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            Column {
                id: recentSection
                objectName: "recentEpisodesSection"
                visible: view.model.showsRecentEpisodes
                width: stack.width
                spacing: VmSpacing.md
                HomeSectionHeader {
                    width: parent.width
                    title: "Recent Episodes"
                    actionText: "View All"
                    actionName: "View All Episodes"
                    onAction: view.model.viewAll(SidebarTabInfo.episodes)
                }
                Grid {
                    id: recentGrid
                    objectName: "recentGrid"
                    columns: view.model.columns
                    columnSpacing: VmSpacing.lg
                    rowSpacing: VmSpacing.lg
                    readonly property real cardWidth: Math.floor((stack.width - (columns - 1) * columnSpacing) / columns)
                    Repeater {
                        model: view.model.recentEpisodes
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
                            readonly property Reach reach: Reach { section: recentSection; item: cell; offset: recentGrid.y + cell.y }
                            width: recentGrid.cardWidth
                            height: card.implicitHeight

                            function open() {
                                view.model.selectRecentEpisode(cell.index)
                            }
                            function openMenu(fromKeyboard) {
                                const menu = view.shareMenu()
                                menu.link = view.model.recentEpisodeLink(cell.index)
                                if (fromKeyboard) {
                                    menu.popup(card, VmSpacing.xl, VmSpacing.xl)
                                    menu.currentIndex = 0
                                } else {
                                    menu.popup()
                                }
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

            Column {
                id: trendingSection
                objectName: "trendingSection"
                visible: view.model.showsTrending
                width: stack.width
                spacing: VmSpacing.md
                HomeSectionHeader {
                    width: parent.width
                    title: "Most Fired Up"
                }
                LazyStrip {
                    spacing: VmSpacing.md
                    model: view.model.trending
                    delegate: Column {
                        id: trendingItem
                        objectName: "trendingItem"
                        required property string title
                        required property url thumbnail
                        required property string firesText
                        readonly property Reach reach: Reach { section: trendingSection; item: trendingSection }
                        width: 160
                        spacing: VmSpacing.xs
                        Rectangle {
                            objectName: "trendingPicture"
                            visible: String(trendingItem.thumbnail) !== ""
                            width: 160
                            height: 120
                            radius: VmRadius.sm
                            color: VmColor.border
                            clip: true
                            Image {
                                anchors.fill: parent
                                source: trendingItem.reach.reached ? trendingItem.thumbnail : ""
                                asynchronous: true
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: width
                                sourceSize.height: height
                                visible: status === Image.Ready
                            }
                        }
                        Label {
                            width: 160
                            text: trendingItem.title
                            textFormat: Text.PlainText
                            font: VmFont.caption
                            color: VmColor.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Row {
                            spacing: VmSpacing.xs
                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "flame.fill"
                                size: 10
                                color: VmColor.accent
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: trendingItem.firesText
                                font: VmFont.caption
                                color: VmColor.accent
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "topicsSection"
                visible: view.model.showsTopics
                width: stack.width
                spacing: VmSpacing.md
                HomeSectionHeader {
                    width: parent.width
                    title: "From the Vaza Var"
                    actionText: "View All"
                    actionName: "View All Topics"
                    onAction: view.model.viewAll(SidebarTabInfo.vazavar)
                }
                Column {
                    id: topicList
                    width: parent.width
                    Repeater {
                        model: view.model.topics
                        delegate: Column {
                            id: topic
                            required property int index
                            required property string title
                            required property string category
                            required property string authorName
                            required property string commentCountText
                            required property real voteScore
                            required property string voteScoreText
                            required property bool hasDivider
                            required property string accessibleName
                            width: topicList.width

                            Pressable {
                                objectName: "topicRow"
                                width: parent.width
                                height: topicContent.implicitHeight + 2 * VmSpacing.sm
                                ringRadius: VmRadius.sm
                                Accessible.name: topic.accessibleName
                                onActivated: view.model.selectTopic(topic.index)
                                HoverRow {
                                    anchors.fill: parent
                                    RowLayout {
                                        id: topicContent
                                        y: VmSpacing.sm
                                        width: parent.width
                                        spacing: VmSpacing.md
                                        Rectangle {
                                            objectName: "categoryDot"
                                            visible: topic.category !== ""
                                            Layout.preferredWidth: 8
                                            Layout.preferredHeight: 8
                                            radius: 4
                                            color: VmColor.categoryColor(topic.category)
                                        }
                                        Column {
                                            id: topicText
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Label {
                                                width: parent.width
                                                text: topic.title
                                                textFormat: Text.PlainText
                                                font: VmFont.bodyMedium
                                                color: VmColor.textPrimary
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                            }
                                            Row {
                                                id: topicLine
                                                spacing: VmSpacing.sm
                                                Label {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    // A long name gives way to the counts.
                                                    width: Math.min(implicitWidth, topicText.width - comments.width
                                                                    - votes.width - 2 * topicLine.spacing)
                                                    text: topic.authorName
                                                    textFormat: Text.PlainText
                                                    font: VmFont.caption
                                                    color: VmColor.textSecondary
                                                    elide: Text.ElideRight
                                                }
                                                Stat {
                                                    id: comments
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    symbolSize: 10
                                                    symbol: "bubble.right"
                                                    text: topic.commentCountText
                                                    tint: VmColor.textTertiary
                                                }
                                                Stat {
                                                    id: votes
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    symbolSize: 10
                                                    objectName: "voteScore"
                                                    symbol: "arrow.up"
                                                    text: topic.voteScoreText
                                                    tint: topic.voteScore > 0 ? VmColor.accent : VmColor.textTertiary
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                            Rectangle {
                                objectName: "topicDivider"
                                visible: topic.hasDivider
                                width: parent.width
                                height: 1
                                color: VmColor.border
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "followingSection"
                visible: view.model.showsFollowing
                width: stack.width
                spacing: VmSpacing.md
                HomeSectionHeader {
                    width: parent.width
                    title: "Following"
                }
                Column {
                    id: activityList
                    width: parent.width
                    Repeater {
                        model: view.model.activity
                        delegate: Column {
                            id: activity
                            objectName: "activityRow"
                            required property string symbol
                            required property string summary
                            required property string actorName
                            required property string timeAgo
                            required property bool hasDivider
                            width: activityList.width
                            RowLayout {
                                width: parent.width
                                height: implicitHeight + 2 * VmSpacing.sm
                                spacing: VmSpacing.sm
                                Item {
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 12
                                    SymbolImage {
                                        objectName: "activitySymbol"
                                        anchors.centerIn: parent
                                        symbol: activity.symbol
                                        size: 12
                                        color: VmColor.accent
                                    }
                                }
                                Column {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        width: parent.width
                                        text: activity.summary
                                        textFormat: Text.PlainText
                                        font: VmFont.bodyMedium
                                        color: VmColor.textPrimary
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                    }
                                    Label {
                                        width: parent.width
                                        text: activity.actorName
                                        textFormat: Text.PlainText
                                        font: VmFont.caption
                                        color: VmColor.textTertiary
                                        elide: Text.ElideRight
                                    }
                                }
                                Label {
                                    text: activity.timeAgo
                                    textFormat: Text.PlainText
                                    font.family: VmFont.systemFamily
                                    font.pixelSize: 10
                                    color: VmColor.textTertiary
                                }
                            }
                            Rectangle {
                                visible: activity.hasDivider
                                width: parent.width
                                height: 1
                                color: VmColor.border
                            }
                        }
                    }
                }
            }

            Column {
                id: photosSection
                objectName: "photosSection"
                visible: view.model.showsPhotos
                width: stack.width
                spacing: VmSpacing.md
                HomeSectionHeader {
                    width: parent.width
                    title: "Fan Photos"
                    actionText: "View All"
                    actionName: "View All Fan Photos"
                    onAction: view.model.viewAll(SidebarTabInfo.photos)
                }
                LazyStrip {
                    spacing: VmSpacing.sm
                    model: view.model.photos
                    delegate: Rectangle {
                        id: photo
                        objectName: "photoThumbnail"
                        required property url thumbnail
                        readonly property Reach reach: Reach { section: photosSection; item: photosSection }
                        width: 120
                        height: 120
                        radius: VmRadius.sm
                        color: VmColor.border
                        clip: true
                        Image {
                            anchors.fill: parent
                            source: photo.reach.reached ? photo.thumbnail : ""
                            asynchronous: true
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: width
                            sourceSize.height: height
                            visible: status === Image.Ready
                        }
                    }
                }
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

            Rectangle {
                objectName: "statistics"
                width: stack.width
                height: figures.implicitHeight + 2 * VmSpacing.lg
                radius: VmRadius.md
                color: VmColor.surface
                Row {
                    id: figures
                    anchors.centerIn: parent
                    spacing: VmSpacing.xl
                    Statistic { objectName: "episodesFigure"; value: view.model.episodesFigure; label: "Episodes" }
                    Divider { anchors.verticalCenter: parent.verticalCenter; width: 1; height: 30 }
                    Statistic { objectName: "photosFigure"; value: view.model.photosFigure; label: "Fan Photos" }
                    Divider { anchors.verticalCenter: parent.verticalCenter; width: 1; height: 30 }
                    Statistic { objectName: "topicsFigure"; value: view.model.topicsFigure; label: "Topics" }
                }
            }
        }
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

    // A row of tiles that scrolls sideways, without a scroll bar; the dashboard's focus keeper
    // brings a tile the keyboard reaches into view. It reaches a few pixels past its column on
    // each side, so hover lifts and focus rings are not cut, with its tiles still aligned to
    // the column.
    component Strip: Flickable {
        id: strip
        property alias model: repeater.model
        property alias delegate: repeater.delegate
        property alias spacing: stripRow.spacing
        readonly property real room: 4

        x: -room
        width: parent ? parent.width + 2 * room : 0
        height: stripRow.implicitHeight
        contentWidth: stripRow.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: stripRow
            padding: strip.room
            Repeater {
                id: repeater
            }
        }
    }

    // The same for sections the site may send many items of: only the items near its view are
    // made. As high as the highest item made.
    component LazyStrip: ListView {
        readonly property real room: 4
        x: -room
        width: parent ? parent.width + 2 * room : 0
        height: contentItem.childrenRect.height + 2 * room
        leftMargin: room
        rightMargin: room
        topMargin: room
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        clip: true
    }

    // Whether a picture has come within reach (`item`, `offset` below the top of `section`);
    // once it has, it stays so. A picture is fetched once and never cancelled half-way because
    // a section above it appeared or the dashboard reloaded.
    component Reach: QtObject {
        property Item section
        property Item item
        property real offset
        readonly property bool inReach: section !== null && item !== null && view.seen(section, item, offset)
        property bool reached: false
        onInReachChanged: if (inReach) reached = true
        Component.onCompleted: if (inReach) reached = true
    }

    component Statistic: Column {
        id: statistic
        property string value
        property string label
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        spacing: VmSpacing.xs
        Label {
            objectName: "figureValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: statistic.value
            font.family: VmFont.systemFamily
            font.pixelSize: 22
            font.bold: true
            color: VmColor.accent
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: statistic.label
            font: VmFont.caption
            color: VmColor.textTertiary
        }
    }
}
