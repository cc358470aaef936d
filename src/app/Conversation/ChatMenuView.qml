import QtQuick
import QtQuick.Controls
import Tavuna

// The menu of a group chat's app bar: mute or unmute, edit the group or its members, leave or delete
// it. Leaving and deleting ask first; when it worked the conversation closes, when it did not the
// question stays open and says so.
Menu {
    id: menu

    background: PopupBackground {}
    // As wide as its longest entry in any language; the style's width would cut "Mitglieder …".
    width: {
        let widest = implicitWidth;
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i);
            if (entry)
                widest = Math.max(widest, entry.implicitWidth + leftPadding + rightPadding);
        }
        return widest;
    }

    required property ChatController controller
    // The page that the confirmations are shown over.
    required property Item page

    function confirm(title, question, failure, action) {
        const dialog = AlertDialogManager.getAlertDialog(menu.page, title, question, {
            "cancelButtonText": qsTr("Cancel"),
            "closesOnOutsideClick": true,
            "okButtonFunction": () => {
                dialog.errorText = "";
                action();
            }
        });
        // Connected while the question is open. The conversation, and this menu with it, may be
        // gone by the time it closes; the connection has then ended with the controller.
        let connected = true;
        function finished(succeeded) {
            if (succeeded) {
                release();
                dialog.close();
                Navigation.back();
            } else {
                dialog.errorText = failure;
            }
        }
        function release() {
            const controller = connected && menu ? menu.controller : null;
            connected = false;
            if (controller)
                controller.groupActionFinished.disconnect(finished);
        }
        menu.controller.groupActionFinished.connect(finished);
        dialog.closed.connect(release);
        dialog.open();
    }

    MenuItem {
        objectName: "toggleMuteStatus"
        text: menu.controller.notificationsEnabled ? qsTr("Mute") : qsTr("Unmute")
        onTriggered: menu.controller.toggleMute()
    }
    MenuItem {
        objectName: "editGroup"
        text: qsTr("Edit group")
        onTriggered: Navigation.openGroupSettings(menu.controller.chat)
    }
    MenuItem {
        objectName: "editMembers"
        text: qsTr("Edit members")
        onTriggered: Navigation.openGroupMembers(menu.controller.chat)
    }
    MenuItem {
        objectName: "leaveGroup"
        text: qsTr("Leave group")
        onTriggered: menu.confirm(qsTr("Leave group"), qsTr("Do you really want to leave this group?"),
                                  qsTr("Could not leave the group"), () => menu.controller.leaveGroup())
    }
    MenuItem {
        objectName: "deleteGroup"
        text: qsTr("Delete group")
        onTriggered: menu.confirm(qsTr("Delete group"), qsTr("Do you really want to delete this group?"),
                                  qsTr("Could not delete the group"), () => menu.controller.deleteGroup())
    }
}
