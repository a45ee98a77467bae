pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora

// Another member's public profile: picture, name and handle, follower counts with their lists,
// follow and message actions, achievements, "About", favourites and recent topics.
Rectangle {
    id: view
    // The app makes the profile's model for the selected member unless one is given.
    property VelmoraApp app
    property UserProfileViewModel model: app ? app.makeUserProfileViewModel(view) : null

    color: VmColor.background
    Component.onCompleted: if (model) model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: backButton.implicitHeight + 2 * VmSpacing.sm
            PlainButton {
                id: backButton
                objectName: "profileBackButton"
                x: VmSpacing.lg
                anchors.verticalCenter: parent.verticalCenter
                text: "Back"
                contentItem: Row {
                    spacing: VmSpacing.xs
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "chevron.left"
                        size: 12
                        color: VmColor.accent
                    }
                    Label { text: backButton.text; font: VmFont.bodyMedium; color: VmColor.accent }
                }
                onClicked: view.model.back()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VmColor.border
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PageStatus {
                anchors.fill: parent
                loadingName: "profileLoading"
                loading: view.model.isLoading
                loadingText: "Loading profile..."
                spinnerSize: 28
                messageColumnName: "profileError"
                showsMessage: !view.model.isLoading && view.model.errorMessage !== ""
                message: view.model.errorMessage
                maxMessageWidth: Infinity
                actionName: "profileRetryButton"
                onActionClicked: view.model.retry()
            }

            ScrollView {
                id: scroll
                objectName: "profileScroll"
                visible: !view.model.isLoading && view.model.errorMessage === "" && view.model.hasProfile
                anchors.fill: parent
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                ColumnLayout {
                    width: scroll.availableWidth
                    spacing: VmSpacing.xl

                    // Header: picture, name, handle, counts and actions.
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.margins: VmSpacing.xl
                        Layout.bottomMargin: 0
                        spacing: VmSpacing.xl
                        Item {
                            implicitWidth: 80
                            implicitHeight: 80
                            Rectangle {
                                anchors.fill: parent
                                radius: 40
                                color: VmColor.border
                                SymbolImage {
                                    anchors.centerIn: parent
                                    visible: !photo.loaded
                                    symbol: "person.fill"
                                    size: 30
                                    color: VmColor.textTertiary
                                }
                            }
                            // Shown once its picture has come; until then, or when it fails, the person.
                            Avatar {
                                id: photo
                                property bool loaded: false
                                anchors.fill: parent
                                visible: loaded
                                source: view.model.avatarURL
                                onImageLoaded: loaded = true
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: VmSpacing.sm
                            Label {
                                objectName: "profileName"
                                Layout.fillWidth: true
                                text: view.model.name
                                textFormat: Text.PlainText
                                font: VmFont.title
                                color: VmColor.textPrimary
                                elide: Text.ElideRight
                                Accessible.role: Accessible.Heading
                            }
                            Label {
                                objectName: "profileHandle"
                                Layout.fillWidth: true
                                visible: view.model.hasHandle
                                text: view.model.handleText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: VmFont.body
                                color: VmColor.textTertiary
                            }
                            Row {
                                spacing: VmSpacing.lg
                                CountButton {
                                    id: followersButton
                                    objectName: "followersButton"
                                    count: view.model.followerCountText
                                    text: "Followers"
                                    onClicked: {
                                        view.model.loadFollowers()
                                        followersPopup.open()
                                    }
                                    FollowListPopup {
                                        id: followersPopup
                                        objectName: "followersPopup"
                                        title: "Followers"
                                        users: view.model.followerUsers
                                    }
                                }
                                CountButton {
                                    objectName: "followingButton"
                                    count: view.model.followingCountText
                                    text: "Following"
                                    onClicked: {
                                        view.model.loadFollowing()
                                        followingPopup.open()
                                    }
                                    FollowListPopup {
                                        id: followingPopup
                                        objectName: "followingPopup"
                                        title: "Following"
                                        users: view.model.followingUsers
                                    }
                                }
                            }
                            Row {
                                objectName: "profileActions"
                                visible: view.model.showsActions
                                spacing: VmSpacing.md
                                PlainButton {
                                    id: followButton
                                    objectName: "followButton"
                                    text: view.model.isFollowing ? "Following" : "Follow"
                                    enabled: !view.model.isToggling
                                    leftPadding: VmSpacing.lg
                                    rightPadding: VmSpacing.lg
                                    topPadding: VmSpacing.xs + 2
                                    bottomPadding: VmSpacing.xs + 2
                                    contentItem: Label {
                                        text: followButton.text
                                        font: VmFont.caption
                                        color: view.model.isFollowing ? VmColor.textSecondary : VmColor.background
                                    }
                                    background: Rectangle {
                                        radius: height / 2
                                        color: view.model.isFollowing ? VmColor.surface : VmColor.accent
                                        border.width: 1
                                        border.color: view.model.isFollowing ? VmColor.border : "transparent"
                                    }
                                    onClicked: view.model.toggleFollow()
                                }
                                PlainButton {
                                    id: messageButton
                                    objectName: "messageButton"
                                    text: "Message"
                                    leftPadding: VmSpacing.md
                                    rightPadding: VmSpacing.md
                                    topPadding: VmSpacing.xs + 2
                                    bottomPadding: VmSpacing.xs + 2
                                    contentItem: Row {
                                        spacing: VmSpacing.xs
                                        SymbolImage {
                                            anchors.verticalCenter: parent.verticalCenter
                                            symbol: "bubble.left"
                                            size: 11
                                            color: VmColor.textSecondary
                                        }
                                        Label { text: messageButton.text; font: VmFont.caption; color: VmColor.textSecondary }
                                    }
                                    background: Rectangle {
                                        radius: height / 2
                                        color: VmColor.surface
                                    }
                                    onClicked: view.model.sendMessage()
                                }
                            }
                        }
                    }

                    // Achievements, when the member has badges.
                    ColumnLayout {
                        objectName: "achievements"
                        visible: view.model.badges.length > 0
                        Layout.fillWidth: true
                        Layout.leftMargin: VmSpacing.xl
                        Layout.rightMargin: VmSpacing.xl
                        spacing: VmSpacing.sm
                        Label { text: "Achievements"; font: VmFont.headline; color: VmColor.textSecondary }
                        Flickable {
                            Layout.fillWidth: true
                            Layout.preferredHeight: chips.implicitHeight
                            contentWidth: chips.implicitWidth
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Row {
                                id: chips
                                spacing: VmSpacing.sm
                                Repeater {
                                    model: view.model.badges
                                    delegate: Rectangle {
                                        id: chip
                                        required property var modelData
                                        implicitWidth: chipRow.implicitWidth + 2 * VmSpacing.md
                                        implicitHeight: chipRow.implicitHeight + 2 * (VmSpacing.xs + 2)
                                        radius: height / 2
                                        color: Qt.rgba(VmColor.accent.r, VmColor.accent.g, VmColor.accent.b, 0.15)
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: chip.modelData.label
                                        Accessible.description: chip.modelData.tooltip
                                        Row {
                                            id: chipRow
                                            anchors.centerIn: parent
                                            spacing: VmSpacing.xs
                                            Label {
                                                visible: chip.modelData.icon !== ""
                                                text: chip.modelData.icon
                                                textFormat: Text.PlainText
                                                font.pixelSize: 14
                                                color: VmColor.accent
                                            }
                                            Label {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: chip.modelData.label
                                                textFormat: Text.PlainText
                                                font: VmFont.caption
                                                color: VmColor.accent
                                            }
                                        }
                                        HoverHandler { id: chipHover }
                                        ToolTip.visible: chipHover.hovered
                                        ToolTip.text: chip.modelData.tooltip
                                        ToolTip.delay: 500
                                    }
                                }
                            }
                        }
                    }

                    // About, only with a bio.
                    ColumnLayout {
                        objectName: "about"
                        visible: view.model.bio !== ""
                        Layout.fillWidth: true
                        Layout.leftMargin: VmSpacing.xl
                        Layout.rightMargin: VmSpacing.xl
                        spacing: VmSpacing.xs
                        Label { text: "About"; font: VmFont.headline; color: VmColor.textSecondary }
                        Label {
                            Layout.fillWidth: true
                            text: view.model.bio
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: VmFont.body
                            color: VmColor.textPrimary
                        }
                    }

                    // Favourites: a line for each one set.
                    ColumnLayout {
                        objectName: "favorites"
                        visible: view.model.favoriteBand !== "" || view.model.favoriteGenre !== ""
                        Layout.fillWidth: true
                        Layout.leftMargin: VmSpacing.xl
                        Layout.rightMargin: VmSpacing.xl
                        spacing: VmSpacing.md
                        FavoriteLine { symbol: "guitars"; prefix: "Favorite Band: "; value: view.model.favoriteBand }
                        FavoriteLine { symbol: "music.note"; prefix: "Favorite Genre: "; value: view.model.favoriteGenre }
                    }

                    // Recent topics.
                    ColumnLayout {
                        objectName: "recentTopics"
                        visible: view.model.recentTopics.length > 0
                        Layout.fillWidth: true
                        Layout.leftMargin: VmSpacing.xl
                        Layout.rightMargin: VmSpacing.xl
                        Layout.bottomMargin: VmSpacing.xl
                        spacing: VmSpacing.md
                        Label { text: "Recent Topics"; font: VmFont.headline; color: VmColor.textSecondary }
                        Column {
                            Layout.fillWidth: true
                            Repeater {
                                model: view.model.recentTopics
                                delegate: TopicLine {
                                    required property var modelData
                                    required property int index
                                    width: parent.width
                                    topic: modelData
                                    last: index === view.model.recentTopics.length - 1
                                }
                            }
                        }
                    }

                    Item { Layout.preferredHeight: VmSpacing.xl }
                }
            }
        }
    }

    // A count above its label; opens its follow list.
    component CountButton: PlainButton {
        id: countButton
        property string count
        Accessible.name: count + " " + text
        contentItem: Column {
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: countButton.count
                font: VmFont.bodyMedium
                color: VmColor.textPrimary
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: countButton.text
                font: VmFont.caption
                color: VmColor.textTertiary
            }
        }
    }

    // The followers or following list beside its count: grey discs, names and handles.
    component FollowListPopup: Popup {
        id: popup
        property string title
        property var users: []
        y: parent.height + VmSpacing.xs
        width: 260
        height: 300
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            color: VmColor.background
            radius: VmRadius.md
            border.color: VmColor.border
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Label {
                Layout.margins: VmSpacing.md
                text: popup.title
                font: VmFont.headline
                color: VmColor.textPrimary
            }
            Label {
                visible: popup.users.length === 0
                Layout.margins: VmSpacing.md
                text: "None yet"
                font: VmFont.caption
                color: VmColor.textTertiary
            }
            ListView {
                visible: popup.users.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: popup.users
                activeFocusOnTab: true
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: popup.title
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                delegate: RowLayout {
                    id: member
                    required property var modelData
                    width: ListView.view.width - 2 * VmSpacing.md
                    x: VmSpacing.md
                    height: implicitHeight + 2 * VmSpacing.xs
                    spacing: VmSpacing.sm
                    Accessible.role: Accessible.ListItem
                    Accessible.name: member.modelData.name + ", " + member.modelData.handle
                    Rectangle { implicitWidth: 28; implicitHeight: 28; radius: 14; color: VmColor.border }
                    Column {
                        Layout.fillWidth: true
                        Label {
                            width: parent.width
                            text: member.modelData.name
                            textFormat: Text.PlainText
                            font: VmFont.bodyMedium
                            color: VmColor.textPrimary
                            elide: Text.ElideRight
                        }
                        Label {
                            width: parent.width
                            text: member.modelData.handle
                            textFormat: Text.PlainText
                            font: VmFont.caption
                            color: VmColor.textTertiary
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    component FavoriteLine: Row {
        id: line
        property string symbol
        property string prefix
        property string value
        visible: value !== ""
        Layout.fillWidth: true
        spacing: VmSpacing.sm
        SymbolImage {
            id: favoriteSymbol
            anchors.verticalCenter: parent.verticalCenter
            symbol: line.symbol
            size: 14
            color: VmColor.accent
        }
        // Two runs in one line: the literal in grey, the member's text as it is, which ends in an
        // ellipsis when the line is full.
        Row {
            Label {
                id: favoritePrefix
                text: line.prefix
                font: VmFont.body
                color: VmColor.textTertiary
            }
            Label {
                width: Math.min(implicitWidth, line.width - favoriteSymbol.width - line.spacing - favoritePrefix.width)
                text: line.value
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font: VmFont.body
                color: VmColor.textPrimary
            }
        }
    }

    // One recent topic: category dot, title, comment and vote counts; opens the topic.
    component TopicLine: Item {
        id: topicLine
        property var topic
        property bool last
        implicitHeight: lineRow.implicitHeight + 2 * VmSpacing.sm + (last ? 0 : 1)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: topic.title
        Accessible.onPressAction: view.model.selectTopic(topic.topicId)
        Keys.onReturnPressed: view.model.selectTopic(topic.topicId)
        Keys.onEnterPressed: view.model.selectTopic(topic.topicId)
        Keys.onSpacePressed: view.model.selectTopic(topic.topicId)
        RowLayout {
            id: lineRow
            anchors.left: parent.left
            anchors.right: parent.right
            y: VmSpacing.sm
            spacing: VmSpacing.md
            Rectangle {
                visible: topicLine.topic.category !== ""
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: VmColor.categoryColor(topicLine.topic.category)
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    width: parent.width
                    text: topicLine.topic.title
                    textFormat: Text.PlainText
                    font: VmFont.bodyMedium
                    color: VmColor.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    spacing: VmSpacing.sm
                    CountLabel { symbol: "bubble.right"; value: topicLine.topic.commentCountText; tint: VmColor.textTertiary }
                    CountLabel {
                        symbol: "arrow.up"
                        value: topicLine.topic.voteScoreText
                        tint: topicLine.topic.voteScore >= 1 ? VmColor.accent : VmColor.textTertiary
                    }
                }
            }
        }
        Rectangle {
            visible: !topicLine.last
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: VmColor.border
        }
        FocusRing { shown: topicLine.activeFocus; spread: 0 }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: view.model.selectTopic(topicLine.topic.topicId)
        }
    }

    component CountLabel: Row {
        id: countLabel
        property string symbol
        property string value
        property color tint
        spacing: 3
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: countLabel.symbol
            size: 10
            color: countLabel.tint
        }
        Label { text: countLabel.value; font: VmFont.caption; color: countLabel.tint }
    }
}
