import QtQuick
import Tavuna

// One line of plain text in a text style of the theme. Text from outside is never read as markup.
Text {
    property string textStyle: "listMain"

    font: Theme.font(textStyle)
    color: Theme.textColor(textStyle)
    lineHeight: Theme.lineHeight(textStyle)
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    verticalAlignment: Text.AlignVCenter
}
