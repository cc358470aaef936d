import QtQuick
import Tavuna

// The field above the chat list that narrows it to the chats whose names hold the typed letters
// (case and accents ignored). Esc clears it.
Rectangle {
    id: root

    readonly property alias text: field.text

    implicitHeight: field.implicitHeight + 2 * Theme.boxPadding.small
    color: Theme.pageBackground

    SearchFieldView {
        id: field

        objectName: "chatListFilter"
        anchors.fill: parent
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.rightMargin: Theme.boxPadding.medium
        anchors.topMargin: Theme.boxPadding.small
        anchors.bottomMargin: Theme.boxPadding.small
        placeholderText: qsTr("Filter chats")
        Accessible.name: qsTr("Filter chats")
        Keys.onEscapePressed: event => {
            event.accepted = field.text !== "";
            field.clear();
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.rowSeparator
    }
}
