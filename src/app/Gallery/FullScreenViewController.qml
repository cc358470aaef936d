import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tavuna

// The image viewer window: one image file fitted into the window on black, and a close button in
// the corner. Escape, Enter, Space and F11 close it as well. It runs in a process of its own without
// settings or translations: the program that opens it names it in the user's language.
Window {
    id: viewer

    required property url imageSource

    width: Screen.width
    height: Screen.height
    visibility: Window.FullScreen
    visible: true
    title: "tavuna - Image view"
    color: "black"

    // Opened from another program's window: take the keys at once.
    Component.onCompleted: requestActivate()

    Image {
        objectName: "viewerImage"
        anchors.fill: parent
        // Over the budget it shows nothing, on black, and the window works as ever.
        source: PictureBudget.withinBudget(viewer.imageSource)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        autoTransform: true
        smooth: true
        mipmap: true
    }

    AbstractButton {
        id: closeButton

        objectName: "closeButton"
        Accessible.name: qsTr("Close")
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        width: 56
        height: 56
        focusPolicy: Qt.NoFocus
        onClicked: closing.start()

        background: Rectangle {
            radius: width / 2
            color: "white"
            opacity: closeButton.pressed ? 0.2 : closeButton.hovered ? 0.08 : 0
        }
        contentItem: IconView {
            name: "close"
            color: "#CCFFFFFF"
            shadowColor: "black"
            shadowBlur: 2
        }
        padding: 8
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
