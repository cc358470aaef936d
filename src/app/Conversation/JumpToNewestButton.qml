import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The round button over a conversation scrolled away from its newest message: a click goes back
// there. Its badge counts the messages from others that arrived below meanwhile.
Item {
    id: root

    property int arrivedCount: 0
    signal clicked

    readonly property real side: Theme.scaled(44)

    width: side
    height: side

    RoundButton {
        id: button

        objectName: "jumpToNewest"
        anchors.fill: parent
        padding: 0
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        background: RaisedButtonBackground {
            control: button
            cornerRadius: button.width / 2
        }
        Material.background: Theme.otherBubble
        Accessible.name: root.arrivedCount > 0 ? qsTr("Jump to the newest message, %n new", "", root.arrivedCount) : qsTr("Jump to the newest message")
        onClicked: root.clicked()

        contentItem: Item {
            IconView {
                anchors.centerIn: parent
                width: Math.round(root.side / 2)
                height: width
                name: "newest"
                color: Theme.text.chatMessage.color
            }
        }
    }

    Rectangle {
        visible: root.arrivedCount > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.top
        width: Math.max(height, countText.implicitWidth + Theme.scaled(8))
        height: Theme.element.listBadge
        radius: height / 2
        color: Theme.badge

        StyledText {
            id: countText

            objectName: "jumpToNewestCount"
            anchors.centerIn: parent
            textStyle: Theme.text.listBadge
            text: root.arrivedCount > 99 ? "99+" : String(root.arrivedCount)
            elide: Text.ElideNone
        }
    }
}
