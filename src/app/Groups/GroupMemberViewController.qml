import QtQuick
import QtQuick.Controls
import Tavuna

// The members of a group: a search for people, a tap on a result adds or removes that person, the
// chosen people as chips. The button goes on to the settings of a new group, or saves the members
// of an existing one and closes; a failed save keeps everything and says so.
Page {
    id: members

    // The group to edit (a chat record), or null for a new group.
    property var chat: null
    readonly property alias controller: controller

    objectName: "groupMemberView"
    background: Rectangle {
        color: Theme.pageBackground
    }

    header: PageHeaderView {
        title: qsTr("Edit members")
        onBackRequested: Navigation.back()
    }

    GroupMemberController {
        id: controller

        chat: members.chat
        onMembersChosen: users => Navigation.openGroupSettings(null, users)
        onSaved: Navigation.back()
    }

    Column {
        id: top

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.boxPadding.medium
        spacing: Theme.boxPadding.medium

        SearchFieldView {
            objectName: "memberSearchField"
            width: parent.width
            placeholderText: qsTr("Add member")
            focus: true
            onTextChanged: controller.searchText = text
        }

        MemberChipsView {
            objectName: "memberChips"
            visible: controller.hasSelection
            width: parent.width
            members: controller.members
            onRemoveRequested: userId => controller.removeMember(userId)
        }

        ErrorLineView {
            objectName: "groupMemberError"
            width: parent.width
            text: controller.errorText
        }
    }

    // Below the chips while there are any.
    Rectangle {
        id: separator

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: top.bottom
        anchors.topMargin: Theme.boxPadding.medium
        height: controller.hasSelection ? 1 : 0
        color: Theme.rowSeparator
    }

    ListViewController {
        objectName: "memberResults"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: separator.bottom
        anchors.bottom: parent.bottom
        model: controller.results
    }

    SubmitButtonView {
        name: qsTr("Save")
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.textPadding.medium
        visible: controller.hasSelection
        busy: controller.busy
        icon: controller.isNewGroup ? "forward" : "check"
        onClicked: controller.submit()
    }

    Keys.onEscapePressed: Navigation.back()
}
