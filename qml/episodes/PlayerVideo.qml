pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The episode's video, 16:9 inside its box and centred, or "Video unavailable" without the
// web engine.
Item {
    id: video
    required property PlayerViewModel model
    // Whether the web engine can show the video; asked once per page.
    required property bool playerAvailable
    height: Math.min(480, Math.round(width * 9 / 16))
    Item {
        anchors.centerIn: parent
        height: parent.height
        width: Math.round(height * 16 / 9)
        Loader {
            id: playerLoader
            objectName: "playerLoader"
            anchors.fill: parent
            Component.onCompleted: {
                if (video.playerAvailable)
                    setSource("YouTubePlayer.qml", {
                        videoId: video.model.videoId,
                        embedBaseURL: video.model.videoEmbedBaseURL,
                        siteBaseURL: video.model.siteBaseURL
                    })
            }
        }
        Rectangle {
            objectName: "playerUnavailable"
            visible: !video.playerAvailable
            anchors.fill: parent
            color: VmColor.surface
            Label {
                anchors.centerIn: parent
                text: "Video unavailable"
                font: VmFont.body
                color: VmColor.textSecondary
            }
        }
    }
}
