import QtQuick
import QtQuick.Controls
import Tavuna

// A one-line search field with a search icon at its end, as the user searches of the new-chat and
// member screens have it.
TextField {
    id: field

    // What the field asks for is what a screen reader calls it.
    Accessible.name: placeholderText
    rightPadding: icon.width + Theme.boxPadding.small
    font: Theme.text.chatNewMessage.font
    color: Theme.inputText
    placeholderTextColor: Theme.text.listDate.color
    selectByMouse: true
    // The cursor is of the text's colour; the style would draw it in the accent.
    cursorDelegate: TextCursor {
        color: field.color // qmllint disable unqualified
    }
    inputMethodHints: Qt.ImhNoPredictiveText

    IconView {
        id: icon

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.element.chatIcons
        height: width
        name: "search"
        color: Theme.text.listDate.color
    }
}
