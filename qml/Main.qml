import QtQuick
import QtQuick.Controls.Basic
import Velmora

ApplicationWindow {
    id: window
    objectName: "main"

    required property AppSettings settings

    title: "Velmora"
    width: 1440
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
    color: VmColor.background
}
