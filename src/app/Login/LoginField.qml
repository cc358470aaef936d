import QtQuick
import QtQuick.Controls
import Tavuna

// A field of the sign-in form: light text on the bar colour, an underline of one grey in every
// state and a near-white cursor, whatever the style would make of focus and hover.
TextField {
    id: field

    readonly property color borderColor: "#FFCCCCCC"
    readonly property color cursorColor: "#FFF4F4F4"

    font: Theme.text.loginLabel.font
    color: Theme.text.loginLabel.color
    selectionColor: field.borderColor
    selectedTextColor: Theme.barColor

    cursorDelegate: TextCursor {
        color: field.cursorColor // qmllint disable unqualified
    }

    background: Rectangle {
        objectName: "fieldBorder"
        y: field.height - height - field.bottomPadding + 8
        implicitWidth: 120
        height: field.activeFocus || field.hovered ? 2 : 1
        color: field.borderColor
    }
}
