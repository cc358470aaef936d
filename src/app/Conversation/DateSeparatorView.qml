import QtQuick
import Tavuna

// The label above one day's messages, centred in the conversation.
Item {
    id: root

    property alias text: label.text

    implicitHeight: box.height + 2 * Theme.boxPadding.medium

    Rectangle {
        id: box

        anchors.centerIn: parent
        width: label.implicitWidth + 2 * Theme.boxPadding.medium
        height: label.implicitHeight + 2 * Theme.boxPadding.small
        radius: Theme.element.chatBoxBorder
        color: Theme.dateSeparatorBackground

        StyledText {
            id: label

            anchors.centerIn: parent
            textStyle: Theme.text.chatDateSeparator
        }
    }
}
