import QtQuick
import QtQuick.Controls
import Tavuna

// A chat opened from the chat list or from a notification. The conversation itself is drawn by the
// chat screen; this page carries its title and the way back to the list.
Page {
    id: chatView

    property int chatId: 0

    objectName: "chatView"
    background: Rectangle {
        color: Theme.pageBackground
    }

    ChatSummary {
        id: summary

        chatId: chatView.chatId
    }

    header: PageHeaderView {
        title: summary.name
        onBackRequested: chatView.StackView.view.pop()

        ListImageView {
            width: Theme.scaled(56) - 2 * Theme.boxPadding("titleBar")
            height: width
            thumbnailUrl: summary.thumbnailUrl
            thumbnailText: summary.name
            textStyle: "listImageMedium"
        }
    }

    Keys.onEscapePressed: StackView.view.pop()
}
