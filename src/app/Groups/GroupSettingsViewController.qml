import QtQuick
import QtQuick.Controls
import Tavuna

// The name and picture of a group. For a new group the check button creates it with the members
// chosen before, and its conversation replaces the pages that made it; for an existing group it
// saves and closes. A failure keeps everything entered and says so.
Page {
    id: settings

    // The group to edit (a chat record), or null for a new group.
    property var chat: null
    // The members chosen for a new group.
    property var users: null
    readonly property alias controller: controller

    objectName: "groupSettingsView"
    background: Rectangle {
        color: Theme.pageBackground
    }

    header: PageHeaderView {
        title: controller.isNewGroup ? qsTr("Create group") : qsTr("Group settings")
        onBackRequested: Navigation.back()
    }

    GroupSettingsController {
        id: controller

        chat: settings.chat
        users: settings.users
        onGroupCreated: (chatId, created) => Navigation.openCreatedGroup(chatId, created)
        onSaved: Navigation.back()
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.boxPadding.medium
        spacing: Theme.boxPadding.medium

        TextField {
            objectName: "groupNameField"
            width: parent.width
            placeholderText: qsTr("Group name")
            Accessible.name: placeholderText
            font: Theme.text.chatNewMessage.font
            color: Theme.inputText
            placeholderTextColor: Theme.text.listDate.color
            selectByMouse: true
            focus: true
            EnterKey.type: Qt.EnterKeySend
            text: controller.name
            onTextChanged: controller.name = text
            // Only while the check button is offered.
            onAccepted: controller.submit()
        }

        StyledText {
            width: parent.width
            textStyle: Theme.text.listSub
            text: qsTr("Select group image (optional)")
        }

        ImageSelectView {
            selection: controller.picture
        }

        ErrorLineView {
            objectName: "groupSettingsError"
            width: parent.width
            text: controller.errorText
        }
    }

    SubmitButtonView {
        name: qsTr("Save")
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.textPadding.medium
        visible: controller.canSubmit || controller.busy
        busy: controller.busy
        icon: "check"
        onClicked: controller.submit()
    }

    Keys.onEscapePressed: Navigation.back()
}
