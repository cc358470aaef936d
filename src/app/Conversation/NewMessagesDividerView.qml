import QtQuick
import Tavuna

// The line above the first message that was unread when the chat opened: reading starts here.
Item {
    id: root

    implicitHeight: label.implicitHeight + 2 * Theme.boxPadding.medium

    Rectangle {
        anchors.left: parent.left
        anchors.right: label.left
        anchors.margins: Theme.boxPadding.medium
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(1, Theme.scaled(1))
        color: Theme.badge
    }

    StyledText {
        id: label

        objectName: "newMessagesDivider"
        anchors.centerIn: parent
        textStyle: Theme.text.chatDateSeparator
        color: Theme.badge
        text: qsTr("New messages")
    }

    Rectangle {
        anchors.left: label.right
        anchors.right: parent.right
        anchors.margins: Theme.boxPadding.medium
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(1, Theme.scaled(1))
        color: Theme.badge
    }
}
