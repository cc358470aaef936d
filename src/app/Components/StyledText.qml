import QtQuick
import Tavuna

// One line of plain text in a text style of the theme. Text from outside is never read as markup.
Text {
    property ThemeTextStyle textStyle: Theme.text.listMain

    font: textStyle.font
    color: textStyle.color
    lineHeight: textStyle.lineHeight
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    verticalAlignment: Text.AlignVCenter
}
