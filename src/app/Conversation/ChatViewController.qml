import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tavuna

// One conversation, pushed above the tabs: the app bar, the messages, the bars of the chosen files
// and the quoted message, and the composer. Files dropped anywhere below the app bar are attached.
Page {
    id: chatView

    // The chat to show; 0 with `chat` for a direct chat the service does not know yet.
    property double chatId: 0
    property var chat: null
    readonly property alias controller: controller

    // Esc clears the search in this chat here: true when there was something to clear. Until the
    // chat has a search, there is nothing.
    function clearSearch(): bool {
        return false;
    }

    // The cursor goes to the composer when the chat opens, after "Reply" and after a send, so that
    // what is typed next lands there. Later, so that a closing menu does not take the focus back;
    // A menu or dialog opened meanwhile keeps the focus.
    function focusComposer() {
        composerFocus.restart();
    }
    Timer {
        id: composerFocus

        interval: 0
        onTriggered: {
            let item = chatView.Window.activeFocusItem;
            while (item && item !== chatView.Overlay.overlay)
                item = item.parent;
            if (composerView.visible && !item)
                composerView.input.forceActiveFocus();
        }
    }

    // Esc undoes the nearest thing first: the quote, then the attached files, then the search, and
    // only then leaves the chat. An open menu or dialog takes Esc before it comes here.
    function handleEscape() {
        if (controller.composer.hasQuote)
            controller.composer.clearQuote();
        else if (controller.composer.hasFiles)
            controller.composer.clearFiles();
        else if (!chatView.clearSearch())
            Navigation.back();
    }

    // Scrolls to a message (a search result) and marks it.
    function showMessage(messageId) {
        messageList.showMessage(messageId);
    }

    objectName: "chatView"
    Accessible.role: Accessible.Pane
    Accessible.name: controller.name
    Component.onCompleted: focusComposer()
    // Back from a page above (the gallery, the group's settings), unless the focus is here already.
    StackView.onActivated: {
        if (!chatView.activeFocus)
            focusComposer();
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
        firstUnreadId: controller.newMessages.firstUnreadId
        pending: controller.pending
        onImageTapped: image => Navigation.openGallery(image)
        onMenuRequested: (position, messageId) => messageMenu.openAt(position, messageId)
    }

    JumpToNewestButton {
        visible: !messageList.followsNewest
        anchors.right: messageList.right
        anchors.bottom: messageList.bottom
        anchors.margins: Theme.boxPadding.medium * 2
        arrivedCount: messageList.arrivedMeanwhile
        onClicked: messageList.showNewest()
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
            preview: controller.composer.filesPreview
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
            onConversationKeyPressed: event => event.accepted = messageList.scrollByKey(event.key, event.modifiers)
        }
    }

    // What the user sends shows, also when they had scrolled up to older messages.
    Connections {
        target: controller.composer
        function onMessageSent() {
            messageList.showNewest();
            chatView.focusComposer();
        }
        function onQuoteChanged() {
            if (controller.composer.hasQuote)
                chatView.focusComposer();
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

    Keys.onEscapePressed: handleEscape()
}
