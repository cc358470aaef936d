import QtQuick
import Tavuna

// The app bar of a conversation: back, the chat's picture, its name and a line about it (members,
// the other person's last time online), and for groups the chat menu button.
AppBarView {
    id: bar

    required property ChatController controller

    signal backRequested
    signal menuRequested(Item button)

    IconButton {
        id: back

        objectName: "backButton"
        Accessible.name: qsTr("Back")
        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.small
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.backRequested()

        IconView {
            anchors.centerIn: parent
            width: Theme.scaled(24)
            height: width
            name: "back"
            color: Theme.appBarForeground
        }
    }

    ListImageView {
        id: picture

        anchors.left: back.right
        anchors.leftMargin: Theme.boxPadding.small
        anchors.verticalCenter: parent.verticalCenter
        width: bar.height - 2 * Theme.boxPadding.titleBar
        height: width
        thumbnailUrl: bar.controller.thumbnailUrl
        thumbnailText: bar.controller.name
        textStyle: Theme.text.listImageMedium
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: menu.visible ? menu.left : parent.right
        anchors.rightMargin: Theme.boxPadding.small
        anchors.verticalCenter: parent.verticalCenter

        StyledText {
            objectName: "chatName"
            width: parent.width
            textStyle: Theme.text.appBar
            elide: Text.ElideNone
            clip: true
            text: bar.controller.name
        }
        StyledText {
            objectName: "chatSubText"
            visible: text.length > 0
            width: parent.width
            textStyle: Theme.text.appBarSmall
            elide: Text.ElideNone
            clip: true
            text: bar.controller.subText
        }
    }

    IconButton {
        id: menu

        objectName: "chatMenuButton"
        Accessible.name: qsTr("Chat options")
        visible: bar.controller.hasMenu
        anchors.right: parent.right
        anchors.rightMargin: Theme.boxPadding.small
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.menuRequested(menu)

        IconView {
            anchors.centerIn: parent
            width: Theme.scaled(24)
            height: width
            name: "more"
            color: Theme.appBarForeground
        }
    }
}
