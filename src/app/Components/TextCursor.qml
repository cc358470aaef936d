import QtQuick

// The blinking cursor of a text field in a colour of its own (the style's cursor takes the accent).
// Used as a field's cursor delegate; its parent is the field.
Rectangle {
    id: cursor

    // The field the cursor blinks in.
    readonly property TextInput input: cursor.parent as TextInput

    objectName: "textCursor"
    width: 2
    visible: input !== null && input.activeFocus && !input.readOnly && input.selectionStart === input.selectionEnd

    Connections {
        target: cursor.input
        function onCursorPositionChanged() {
            // A moving cursor stays visible.
            cursor.opacity = 1;
            blink.restart();
        }
    }

    Timer {
        id: blink

        running: cursor.input !== null && cursor.input.activeFocus && !cursor.input.readOnly
        repeat: true
        // Half of the usual flash time: on, then off.
        interval: 500
        onTriggered: cursor.opacity = cursor.opacity ? 0 : 1
        onRunningChanged: cursor.opacity = 1
    }
}
