import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// Search in the open chat (Ctrl+F) or in all chats (Ctrl+Shift+F): a field and the messages that
// hold the typed words, newest first, each with its date (and its chat's name in all chats). ↑/↓
// choose, Enter scrolls the conversation to the message (opening its chat, fetching the older pages
// down to it) and marks it; in one chat, "Search older messages" goes on into what is not loaded
// yet. Esc closes.
Popup {
    id: popup

    objectName: "messageSearch"

    // The conversation page searched; it scrolls to the chosen message (showMessage).
    property var page: null

    function openFor(chatPage) {
        page = chatPage;
        searchModel.allChats = false;
        searchModel.chatId = chatPage.chatId;
        open();
    }
    function openForAllChats() {
        page = null;
        searchModel.allChats = true;
        searchModel.chatId = 0;
        open();
    }
    // Enter: the chosen result; without one, the search goes on into older messages.
    function showChosen() {
        const messageId = searchModel.messageIdAt(results.currentIndex);
        if (messageId !== 0)
            searchModel.reach(messageId);
        else if (field.text.trim() !== "" && !searchModel.allChats)
            searchModel.searchOlder();
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round(parent.height / 10) : 0
    width: parent ? Math.min(Theme.scaled(560), parent.width - 2 * Theme.boxPadding.large) : Theme.scaled(560)
    padding: Theme.boxPadding.medium

    background: PopupBackground {}

    onAboutToShow: results.currentIndex = searchModel.count > 0 ? 0 : -1
    onClosed: page = null

    MessageSearchModel {
        id: searchModel

        query: field.text
        onCountChanged: {
            if (results.currentIndex < 0 || results.currentIndex >= count)
                results.currentIndex = count > 0 ? 0 : -1;
        }
        onReached: (messageId, chatId) => {
            const current = Navigation.stack ? Navigation.stack.currentItem : null;
            popup.close();
            // The chat shown already scrolls; another one opens first.
            const chatPage = current && current.objectName === "chatView" && current.chatId === chatId ? current : Navigation.openChat(chatId);
            if (chatPage)
                chatPage.showMessage(messageId);
        }
    }

    // Another page (another chat, Back) ends the search.
    Connections {
        target: Navigation.stack
        function onCurrentItemChanged() {
            popup.close();
        }
    }

    Column {
        width: popup.availableWidth
        spacing: Theme.boxPadding.small

        SearchFieldView {
            id: field

            objectName: "messageSearchField"
            // The letters typed right after Ctrl+F belong here.
            focus: true
            width: parent.width
            placeholderText: searchModel.allChats ? qsTr("Search in all chats") : qsTr("Search in this chat")
            Accessible.name: placeholderText

            Keys.onUpPressed: results.decrementCurrentIndex()
            Keys.onDownPressed: results.incrementCurrentIndex()
            Keys.onReturnPressed: popup.showChosen()
            Keys.onEnterPressed: popup.showChosen()
        }

        ListView {
            id: results

            objectName: "messageSearchList"
            width: parent.width
            height: Math.min(contentHeight, Theme.element.listItemRow * 6)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            model: searchModel
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: result

                required property int index
                required property double messageId
                required property string messageText
                required property string dateText
                required property string chatName
                required property double chatId

                width: ListView.view.width
                highlighted: ListView.isCurrentItem
                focusPolicy: Qt.NoFocus
                Accessible.name: result.dateText + ": " + result.messageText
                onClicked: {
                    result.ListView.view.currentIndex = result.index;
                    (result.ListView.view.model as MessageSearchModel).reach(result.messageId);
                }

                contentItem: Column {
                    spacing: Theme.textPadding.small

                    StyledText {
                        objectName: "messageSearchDate"
                        width: parent.width
                        textStyle: Theme.text.listDate
                        text: result.chatName !== "" ? result.chatName + " · " + result.dateText : result.dateText
                    }
                    StyledText {
                        objectName: "messageSearchText"
                        width: parent.width
                        textStyle: Theme.text.listSub
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        text: result.messageText
                    }
                }
            }
        }

        StyledText {
            objectName: "messageSearchStatus"
            visible: field.text.trim() !== "" && (searchModel.count === 0 || searchModel.fetching)
            width: parent.width
            textStyle: Theme.text.listSub
            text: searchModel.fetching ? qsTr("Searching older messages…") : searchModel.allChats ? qsTr("No message found") : qsTr("No message found among the loaded ones")
        }

        Button {
            objectName: "searchOlderButton"
            visible: !searchModel.allChats && field.text.trim() !== "" && !searchModel.reachedStart && !searchModel.fetching
            flat: true
            focusPolicy: Qt.NoFocus
            text: qsTr("Search older messages")
            onClicked: searchModel.searchOlder()
        }
    }
}
