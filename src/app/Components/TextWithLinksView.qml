import QtQuick
import Tavuna

// Selectable message text whose web links can be clicked. The text arrives as rich text built from
// the escaped plain text (TextWithLinks), so nothing in a message is read as markup; a link opens
// only through the safe opener, which refuses anything but web and mail links.
TextEdit {
    id: root

    property ThemeTextStyle textStyle: Theme.text.chatMessage

    readOnly: true
    selectByMouse: true
    persistentSelection: false
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    font: textStyle.font
    color: textStyle.color
    selectionColor: Theme.text.chatMessageLink.color
    onLinkActivated: link => LinkifiedText.openLink(link)

    HoverHandler {
        cursorShape: root.hoveredLink ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
