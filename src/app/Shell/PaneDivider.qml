import QtQuick
import Tavuna

// The line between the chat list and the conversation; dragging it sets the list's width, which is
// remembered when the drag ends.
Item {
    id: divider

    required property ChatListPaneWidth paneWidth
    // How far on either side of the line the pointer takes hold of it.
    readonly property int grip: 4

    objectName: "paneDivider"
    width: 1

    Rectangle {
        anchors.fill: parent
        color: Theme.rowSeparator
    }

    MouseArea {
        id: handle

        property real pressedAt: 0
        property int widthAtPress: 0

        objectName: "paneDividerHandle"
        x: -divider.grip
        width: divider.width + 2 * divider.grip
        height: parent.height
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        onPressed: mouse => {
            pressedAt = mapToItem(null, mouse.x, 0).x;
            widthAtPress = divider.paneWidth.width;
        }
        onPositionChanged: mouse => {
            if (pressed)
                divider.paneWidth.width = Math.round(widthAtPress + mapToItem(null, mouse.x, 0).x - pressedAt);
        }
        onReleased: divider.paneWidth.remember()
    }
}
