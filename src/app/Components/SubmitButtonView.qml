import QtQuick
import Tavuna

// The floating button that completes a screen, or a turning ring of the same size while the
// request it started is in flight.
Item {
    id: root

    property string icon
    // What the button does, for screen readers.
    property string name
    property bool busy: false

    signal clicked

    implicitWidth: Theme.element.floatingActionButton
    implicitHeight: implicitWidth
    width: implicitWidth
    height: implicitHeight

    FABView {
        objectName: "submitButton"
        visible: !root.busy
        icon: root.icon
        name: root.name
        onClicked: root.clicked()
    }

    ProgressRingView {
        objectName: "submitProgress"
        anchors.fill: parent
        visible: root.busy
        lineWidth: Theme.scaled(4)
        color: Theme.floatingButton

        NumberAnimation on value {
            from: 0
            to: 1
            duration: 2000
            loops: Animation.Infinite
            running: root.busy
        }
    }
}
