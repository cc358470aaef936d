import QtQuick
import Tavuna

// The chats tab: the user's conversations and a button to start a new one. The main window opens the
// pages these signals ask for.
Item {
    id: root

    signal chatRequested(int chatId)
    signal createChatRequested

    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight

    ListViewController {
        anchors.fill: parent
        kind: EntityListModel.Chats
        onChatRequested: chatId => root.chatRequested(chatId)
    }

    FABView {
        objectName: "createChatButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.textPadding("medium")
        icon: "pencil"
        onClicked: root.createChatRequested()
    }
}
