import QtQuick
import Velmora

// The notification switches as the Notifications tab opens them: with a settings model of their
// own, open at once, and closing clears the tab's request.
NotificationSettingsSheet {
    id: sheet
    required property VelmoraApp app
    required property NotificationsViewModel screen

    model: sheet.app ? sheet.app.makeNotificationSettingsModel(sheet) : null
    Component.onCompleted: open()
    onClosed: sheet.screen.showSettings = false
}
