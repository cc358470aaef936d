pragma Singleton

import QtQuick
import QtQuick.Controls
import Tavuna

// The one way between screens. Rows, buttons, notification clicks and the screens themselves ask
// here; the signed-in page hands over its page stack and its tab model while it lives.
//
//     onClicked: Navigation.openChat(entityId)
QtObject {
    id: navigation

    // The page stack above the tabs and the model of the selected tab; null while nobody is signed in.
    property StackView stack: null
    property MainViewModel tabs: null
    // The signed-in page; its `twoPanes` says whether pages open beside the chat list. Untyped, as
    // the pages are.
    property var shell: null
    readonly property bool twoPanes: shell ? shell.twoPanes : false
    // The chat on top of the pages, or 0 when another page or none is on top.
    readonly property double shownChatId: chatIdOf(stack ? stack.currentItem : null)
    // The chat to open again when the window is rebuilt (a new theme or scaling); 0 for none.
    property double chatToReopen: 0

    // Pages by file: the pages themselves use Navigation, so naming their types here would make the
    // two depend on each other.
    readonly property url chatPage: Qt.resolvedUrl("../Conversation/ChatViewController.qml")
    readonly property url createChatPage: Qt.resolvedUrl("../CreateChat/CreateChatViewController.qml")
    readonly property url galleryPage: Qt.resolvedUrl("../Gallery/GalleryViewController.qml")
    readonly property url groupMembersPage: Qt.resolvedUrl("../Groups/GroupMemberViewController.qml")
    readonly property url groupSettingsPage: Qt.resolvedUrl("../Groups/GroupSettingsViewController.qml")

    // The signed-in page registers itself; a page that goes away unregisters only if it is still the
    // registered one, because a rebuilt window registers its successor first.
    function attach(pageStack, tabModel, shellPage) {
        stack = pageStack;
        tabs = tabModel;
        shell = shellPage === undefined ? null : shellPage;
        if (chatToReopen > 0)
            openChat(chatToReopen);
        chatToReopen = 0;
    }
    function detach(pageStack) {
        if (stack === pageStack) {
            stack = null;
            tabs = null;
            shell = null;
        }
    }
    function chatIdOf(page) {
        return page && page.objectName === "chatView" ? page.chatId : 0;
    }
    // Called before the window is rebuilt: the chat shown then is shown again afterwards.
    function keepOpenChat() {
        chatToReopen = shownChatId;
    }

    // A chat by id; `chat` is the record to show while the store has none (a direct chat the service
    // does not know yet has the id 0).
    // It takes the place of every page above the chat list, so a click on another chat changes only
    // the conversation beside the list; beside the list it shows at once, without sliding in.
    function openChat(chatId, chat) {
        if (!stack)
            return null;
        if (stack.depth === 2 && shownChatId === chatId)
            return stack.currentItem;
        const properties = {
            "chatId": chatId,
            "chat": chat === undefined ? null : chat
        };
        if (stack.depth > 1)
            return stack.replace(stack.get(1), chatPage, properties, twoPanes ? StackView.Immediate : StackView.ReplaceTransition);
        return stack.push(chatPage, properties, twoPanes ? StackView.Immediate : StackView.PushTransition);
    }
    function openCreateChat() {
        return push(createChatPage, {});
    }
    // A picture of a message, as the bubble hands it over: thumbnailUrl, imageUrl, filename, fileHash.
    function openGallery(image) {
        return push(galleryPage, {
            "image": image
        });
    }
    // The chat found on the current page takes that page's place, so that Back skips the page.
    function replaceWithChat(chatId, chat) {
        return replace(chatPage, {
            "chatId": chatId,
            "chat": chat === undefined ? null : chat
        });
    }
    // The members of a group (the chat record); without a chat, the members of a new group.
    function openGroupMembers(chat) {
        return push(groupMembersPage, {
            "chat": chat === undefined ? null : chat
        });
    }
    // The name and picture of a group (the chat record); without a chat, of a new group with the
    // members chosen before (`users`).
    function openGroupSettings(chat, users) {
        return push(groupSettingsPage, {
            "chat": chat === undefined ? null : chat,
            "users": users === undefined ? null : users
        });
    }
    // A group was just made: its conversation takes the place of the pages that made it, from the
    // new-chat page up (or from the member page when it was opened some other way).
    function openCreatedGroup(chatId, chat) {
        if (!stack)
            return null;
        const first = stack.find(page => page.objectName === "createChatView") ?? stack.find(page => page.objectName === "groupMemberView") ?? stack.currentItem;
        return stack.replace(first, chatPage, {
            "chatId": chatId,
            "chat": chat
        });
    }
    // Closes every page above the tabs and selects the tab (0 chats, 1 events, 2 messages, 3 settings).
    function showTab(index) {
        if (!stack)
            return;
        stack.pop(null, StackView.Immediate);
        if (tabs)
            tabs.currentIndex = index;
    }
    // A tab chosen from the keyboard: beside the list the open page stays, in the single column the
    // pages above the tabs close so that the tab shows.
    function selectTab(index) {
        if (!tabs)
            return;
        if (twoPanes)
            tabs.currentIndex = index;
        else
            showTab(index);
    }
    // The next (1) or previous (-1) of the four tabs, around the end.
    function cycleTab(step) {
        if (tabs)
            selectTab((tabs.currentIndex + step + 4) % 4);
    }
    // The chat above or below the open one in the chat list (only chats with unread messages when
    // `unreadOnly`); with none open, the first. Nothing happens at either end of the list.
    function openNeighbourChat(step, unreadOnly) {
        const chatId = ChatSequence.neighbour(shownChatId, step, unreadOnly);
        if (chatId === 0)
            return null;
        if (tabs)
            tabs.currentIndex = 0;
        return openChat(chatId);
    }
    function push(page, properties) {
        return stack ? stack.push(page, properties === undefined ? {} : properties) : null;
    }
    // The current page gives way to another, so that Back skips it.
    function replace(page, properties) {
        return stack ? stack.replace(page, properties === undefined ? {} : properties) : null;
    }
    function back() {
        if (stack && stack.depth > 1)
            stack.pop();
    }
}
