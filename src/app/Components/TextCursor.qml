import QtQuick

// The blinking cursor of a text field in a colour of its own (the style's cursor takes the accent).
// Used as a field's cursor delegate; its parent is the field.
Rectangle {
    id: cursor

    objectName: "textCursor"
    width: 2
    visible: parent.activeFocus && !parent.readOnly && parent.selectionStart === parent.selectionEnd

    Connections {
        target: cursor.parent
        function onCursorPositionChanged() {
            // A moving cursor stays visible.
            cursor.opacity = 1;
            blink.restart();
        }
    }

    Timer {
        id: blink

        running: cursor.parent.activeFocus && !cursor.parent.readOnly && interval !== 0
        repeat: true
        interval: Qt.styleHints.cursorFlashTime / 2
        onTriggered: cursor.opacity = cursor.opacity ? 0 : 1
        onRunningChanged: cursor.opacity = 1
    }
}
