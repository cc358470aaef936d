import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window

// The image viewer window: one image file, fitted into the window on black, with its file name.
// Escape, Enter, Space and F11 close it, like the button in the corner.
ApplicationWindow {
    id: viewer

    required property int windowId
    required property url imageSource
    required property string fileName

    width: Screen.width
    height: Screen.height
    visibility: Window.FullScreen
    visible: true
    title: qsTr("tavuna - Image view")
    color: "black"

    Material.theme: Material.Dark

    Image {
        id: picture

        anchors.fill: parent
        source: viewer.imageSource
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        autoTransform: true
    }

    Label {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        text: viewer.fileName
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        width: parent.width - 40
        color: "#CCFFFFFF"
        style: Text.Outline
        styleColor: "black"
    }

    RoundButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        flat: true
        text: "\u2715"
        font.pixelSize: 28
        Material.foreground: "#CCFFFFFF"
        onClicked: closing.start()
    }

    Shortcut {
        sequences: ["Esc", "Return", "Enter", "Space", "F11"]
        onActivated: closing.start()
    }

    // Closes on the next turn of the event loop: the key event that asked for it is still being handled.
    Timer {
        id: closing

        interval: 0
        onTriggered: viewer.close()
    }
}
