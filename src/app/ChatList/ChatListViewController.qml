import QtQuick
import Tavuna

// The chats tab: a filter field, the user's conversations and a button to start a new one.
Item {
    id: root

    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight

    ChatListFilterView {
        id: filter

        anchors.top: parent.top
        width: parent.width
    }

    ListViewController {
        anchors.fill: parent
        anchors.topMargin: filter.height
        kind: EntityListModel.Chats
        filterText: filter.text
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
