import QtQuick
import Tavuna

// One reaction under a message: the emoji, and how many gave it when more than one did.
Rectangle {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 2 * Theme.scaled(4)
    implicitHeight: label.implicitHeight + 2 * Theme.scaled(4)
    radius: Theme.scaled(24)
    color: Theme.reactionChip

    StyledText {
        id: label

        anchors.centerIn: parent
        textStyle: Theme.text.chatDate
    }
}
