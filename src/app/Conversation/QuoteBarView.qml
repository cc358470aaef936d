import QtQuick
import Tavuna

// Above the composer while a message is being replied to: its author and text, and a button that
// drops the quote.
Rectangle {
    id: root

    property string author
    property string quoteText

    signal cancelled

    implicitHeight: Theme.element.quoteRow
    color: Theme.composerStrip

    IconView {
        id: arrow

        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.element.fileAttachmentIcons
        height: width
        name: "reply"
        color: Theme.text.chatAttachmentQuote.color
    }

    Column {
        anchors.left: arrow.right
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: cancel.left
        anchors.verticalCenter: parent.verticalCenter

        StyledText {
            width: parent.width
            textStyle: Theme.text.chatAttachmentQuoteAuthor
            text: root.author
        }
        StyledText {
            width: parent.width
            textStyle: Theme.text.chatAttachmentQuote
            text: root.quoteText
        }
    }

    StripButton {
        id: cancel

        objectName: "cancelQuoteButton"
        Accessible.name: qsTr("Cancel the reply")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.cancelled()
    }
}
