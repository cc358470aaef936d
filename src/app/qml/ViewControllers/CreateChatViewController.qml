import QtQuick
import QtQuick.Controls
import Tavuna

// Where a new chat is started from the chat list's pencil button.
Page {
    id: createChat

    objectName: "createChatView"
    background: Rectangle {
        color: Theme.pageBackground
    }

    header: PageHeaderView {
        title: qsTr("New chat")
        onBackRequested: createChat.StackView.view.pop()
    }

    Keys.onEscapePressed: StackView.view.pop()
}
