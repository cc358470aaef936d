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

    Column {
        anchors.fill: parent

        MessageListView {
            width: parent.width
            height: parent.height - (filesBar.visible ? filesBar.height : 0) - (quoteBar.visible ? quoteBar.height : 0) - (composerView.visible ? composerView.height : 0)
            messages: controller.messages
            isGroup: controller.isGroup
            onImageTapped: image => Navigation.openGallery(image)
            onMenuRequested: (position, messageId) => messageMenu.openAt(position, messageId)
        }

        SelectedFilesBarView {
            id: filesBar

            objectName: "selectedFilesBar"
            visible: controller.composer.hasFiles
            width: parent.width
            height: implicitHeight
            label: controller.composer.filesLabel
            onCancelled: controller.composer.clearFiles()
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
