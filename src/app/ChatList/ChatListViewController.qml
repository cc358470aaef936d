import QtQuick
import Tavuna

// The chats tab: the user's conversations and a button to start a new one.
Item {
    id: root

    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight

    ListViewController {
        anchors.fill: parent
        kind: EntityListModel.Chats
    }

    FABView {
        objectName: "createChatButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.textPadding.medium
        icon: "pencil"
        name: qsTr("New chat")
        onClicked: Navigation.openCreateChat()
    }
}
