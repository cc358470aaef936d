import QtQuick
import QtQuick.Controls
import Tavuna

// One conversation, pushed above the tabs: the app bar, the messages, the bars of the chosen files
// and the quoted message, and the composer. Files dropped anywhere below the app bar are attached.
Page {
    id: chatView

    // The chat to show; 0 with `chat` for a direct chat the service does not know yet.
    property double chatId: 0
    property var chat: null
    readonly property alias controller: controller

    objectName: "chatView"

    // Scrolls to a message (a search result) and marks it.
    function showMessage(messageId) {
        messageList.showMessage(messageId);
    }
    background: Rectangle {
        color: Theme.pageBackground
    }

    ChatController {
        id: controller

        chatId: chatView.chatId
        chat: chatView.chat
    }

    header: ChatAppBarView {
        controller: controller
        onBackRequested: Navigation.back()
        onMenuRequested: button => chatMenu.popup(button, 0, button.height)
    }

    ChatMenuView {
        id: chatMenu

        controller: controller
        page: chatView
    }

    MessageMenuView {
        id: messageMenu

        controller: controller
    }

    // A tap that no control takes leaves the text field.
    TapHandler {
        onTapped: {
            if (composerView.input.activeFocus)
                chatView.forceActiveFocus();
        }
    }

    MessageListView {
        id: messageList

        anchors.top: parent.top
        anchors.bottom: lowerPart.top
        width: parent.width
        messages: controller.messages
        isGroup: controller.isGroup
        onImageTapped: image => Navigation.openGallery(image)
        onMenuRequested: (position, messageId) => messageMenu.openAt(position, messageId)
    }

    // Whatever is shown here takes its height from the list above.
    Column {
        id: lowerPart

        anchors.bottom: parent.bottom
        width: parent.width

        SelectedFilesBarView {
            id: filesBar

            objectName: "selectedFilesBar"
            visible: controller.composer.hasFiles
            width: parent.width
            height: implicitHeight
            label: controller.composer.filesLabel
            onCancelled: controller.composer.clearFiles()
        }

        ErrorLineView {
            objectName: "filesError"
            x: Theme.boxPadding.medium
            width: parent.width - 2 * Theme.boxPadding.medium
            topPadding: Theme.boxPadding.small
            bottomPadding: Theme.boxPadding.small
            text: controller.composer.filesError
        }

        QuoteBarView {
            id: quoteBar

            objectName: "quoteBar"
            visible: controller.composer.hasQuote
            width: parent.width
            height: implicitHeight
            author: controller.composer.quoteAuthor
            quoteText: controller.composer.quoteText
            onCancelled: controller.composer.clearQuote()
        }

        ComposerView {
            id: composerView

            visible: !controller.composerHidden
            width: parent.width
            height: implicitHeight
            composer: controller.composer
        }
    }

    // What the user sends shows, also when they had scrolled up to older messages.
    Connections {
        target: controller.composer
        function onMessageSent() {
            messageList.showNewest();
        }
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag => controller.composer.dragging = drag.hasUrls
        onExited: controller.composer.dragging = false
        onDropped: drop => {
            if (drop.hasUrls) {
                controller.composer.dropFiles(drop.urls);
                drop.accept(Qt.CopyAction);
            }
        }
    }

    Keys.onEscapePressed: Navigation.back()
}
