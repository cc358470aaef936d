import QtQuick
import QtQuick.Controls
import Tavuna

// The menu of one message, opened where it was right-clicked or long-pressed: reply to it, copy its
// text, or react with one of seven emoji.
Menu {
    id: menu

    background: PopupBackground {}

    required property ChatController controller
    property double messageId: 0

    // Opens with its top left corner at `position` (window coordinates).
    function openAt(position, id) {
        menu.messageId = id;
        const local = menu.parent.mapFromItem(null, position.x, position.y);
        menu.popup(local.x, local.y);
    }

    MenuItem {
        objectName: "quoteMessage"
        text: qsTr("Reply")
        onTriggered: menu.controller.composer.quote(menu.messageId)
    }
    MenuItem {
        objectName: "copyMessage"
        text: qsTr("Copy")
        onTriggered: menu.controller.copyMessage(menu.messageId)
    }
    // The emoji row: choosing the row itself does nothing, an emoji closes the menu and reacts.
    MenuItem {
        objectName: "emojiSelection"
        Accessible.name: qsTr("React")
        padding: 0
        hoverEnabled: false
        contentItem: EmojiRowView {
            onChosen: emoji => {
                const target = menu.messageId;
                menu.close();
                menu.controller.sendReaction(emoji, target);
            }
        }
    }
}
