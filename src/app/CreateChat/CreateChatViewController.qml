import QtQuick
import QtQuick.Controls
import Tavuna

// Where a new chat starts, from the chat list's pencil button: a search for people, and with an
// empty search the row that starts a new group. The chat chosen takes this page's place, so Back
// from it returns to the chat list.
Page {
    id: createChat

    readonly property alias controller: controller

    objectName: "createChatView"
    background: Rectangle {
        color: Theme.pageBackground
    }

    header: PageHeaderView {
        title: qsTr("New message")
        onBackRequested: Navigation.back()
    }

    CreateChatController {
        id: controller

        onChatChosen: (chatId, chat) => Navigation.replaceWithChat(chatId, chat)
        onNewGroupChosen: Navigation.openGroupMembers(null)
    }

    SearchFieldView {
        id: search

        objectName: "userSearchField"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.boxPadding.medium
        placeholderText: qsTr("Search name")
        focus: true
        onTextChanged: controller.searchText = text
    }

    ListViewController {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: search.bottom
        anchors.topMargin: Theme.boxPadding.medium
        anchors.bottom: parent.bottom
        model: controller.rows
    }

    Keys.onEscapePressed: Navigation.back()
}
