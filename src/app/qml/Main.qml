import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window

    width: 420
    height: 720
    visible: true
    title: "tavuna"

    Material.theme: Material.Light
    Material.primary: "#193B52"
    Material.accent: "#048EE9"

    header: ToolBar {
        Material.foreground: "white"

        Label {
            anchors.centerIn: parent
            text: "tavuna"
            font.pixelSize: 20
        }
    }

    Label {
        anchors.centerIn: parent
        text: "tavuna"
        font.pixelSize: 32
        font.bold: true
        color: "#193B52"
    }
}
