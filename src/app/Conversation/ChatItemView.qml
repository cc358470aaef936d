import QtQuick
import Tavuna

// One message of a conversation: a bubble on the right for the user's own messages and on the left
// for others' (with the sender's picture in group chats), holding the pictures, the quote, the text,
// the other files, the reactions and the time.
Item {
    id: root

    property bool own: false
    property bool isGroup: false
    property bool hasText: false
    property string richText
    property bool special: false
    property string timeText
    property string senderThumbnailUrl
    property string senderThumbnailText
    property bool hasQuote: false
    property string quoteRichText
    property string shortQuoteRichText
    property var images: []
    property real imagesHeight: 0
    property var files: []
    property var reactions: []
    // Above the first of a run of messages from one person in a group; "" for none.
    property string senderName
    property color senderColor

    signal imageTapped(var image)
    signal fileTapped(int index)
    // A right click or a long press: the message menu opens there (scene coordinates).
    signal menuRequested(point position)

    readonly property real inset: Theme.boxPadding.medium + 1
    readonly property real avatarSide: Theme.element.groupChatMessageAvatar
    readonly property bool showsAvatar: isGroup && !own
    readonly property bool showsName: showsAvatar && senderName !== ""
    // Room for the picture column on the far side keeps own and others' bubbles apart.
    readonly property real maxBubbleWidth: Math.min(Theme.scaled(720), width - 2 * Theme.boxPadding.medium - avatarSide - (showsAvatar ? avatarSide + Theme.boxPadding.medium : 0))
    readonly property real contentWidth: Math.max(images.length > 0 ? Theme.scaled(400) : 0, hasQuote ? quote.implicitWidth + 2 * inset : 0, hasText ? messageText.implicitWidth + 2 * inset : 0, fileList.neededWidth + 2 * inset, footer.implicitWidth + 2 * inset)

    implicitHeight: bubble.y + bubble.height + Theme.boxPadding.tiny

    // A row shown again for another message starts with its quote cut short.
    function reset() {
        quote.expanded = false;
    }

    ListImageView {
        visible: root.showsAvatar
        x: Theme.boxPadding.medium
        anchors.bottom: bubble.bottom
        width: root.avatarSide
        height: width
        thumbnailUrl: root.senderThumbnailUrl
        thumbnailText: root.senderThumbnailText
        textStyle: Theme.text.listImageSmall
    }

    Text {
        id: nameText

        objectName: "senderName"
        visible: root.showsName
        x: bubble.x + root.inset
        y: Theme.boxPadding.small
        width: root.maxBubbleWidth - root.inset
        font.family: Theme.text.chatMessage.font.family
        font.pixelSize: Theme.text.chatDate.font.pixelSize
        font.bold: true
        color: root.senderColor
        text: root.senderName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Rectangle {
        id: bubble

        objectName: "messageBubble"

        x: root.own ? root.width - width - Theme.boxPadding.medium : Theme.boxPadding.medium + (root.showsAvatar ? root.avatarSide + Theme.boxPadding.medium : 0)
        y: root.showsName ? nameText.y + nameText.height + Theme.boxPadding.tiny : 0
        width: Math.min(root.maxBubbleWidth, Math.ceil(root.contentWidth))
        height: column.height + Theme.boxPadding.medium - 1
        radius: Theme.element.chatBoxBorder
        color: root.own ? Theme.ownBubble : Theme.otherBubble

        Column {
            id: column

            width: parent.width

            Item {
                visible: root.images.length === 0
                width: 1
                height: Theme.boxPadding.medium - 1
            }

            Item {
                visible: root.images.length > 0
                width: parent.width
                height: grid.height + Theme.boxPadding.tiny + Theme.boxPadding.small

                ChatImagesView {
                    id: grid

                    x: 1
                    y: Theme.boxPadding.tiny
                    width: parent.width - 2
                    height: implicitHeight
                    images: root.images
                    gridHeight: root.imagesHeight
                    backgroundColor: bubble.color
                    onImageTapped: image => root.imageTapped(image)
                }
            }

            Item {
                visible: root.hasQuote
                width: parent.width
                height: quote.height + 1 + Theme.boxPadding.small

                QuoteView {
                    id: quote

                    x: root.inset
                    y: 1
                    width: parent.width - 2 * root.inset
                    fullText: root.quoteRichText
                    shortText: root.shortQuoteRichText
                }
            }

            Item {
                visible: root.hasText
                width: parent.width
                height: messageText.height + (root.images.length > 0 ? Theme.boxPadding.tiny : 0)

                TextWithLinksView {
                    id: messageText

                    objectName: "messageText"
                    x: root.inset
                    y: root.images.length > 0 ? Theme.boxPadding.tiny : 0
                    width: parent.width - 2 * root.inset
                    textStyle: root.special ? Theme.text.chatMessageSpecialAction : Theme.text.chatMessage
                    text: root.richText

                    // The text takes a press first (to select): a long press on it still opens the menu.
                    TapHandler {
                        acceptedButtons: Qt.LeftButton
                        onLongPressed: root.menuRequested(messageText.mapToItem(null, point.position))
                    }
                }
            }

            FileLinksView {
                id: fileList

                visible: root.files.length > 0
                x: root.inset
                width: parent.width - 2 * root.inset
                topPadding: root.hasText ? Theme.boxPadding.small : 0
                bottomPadding: Theme.boxPadding.tiny
                files: root.files
                onFileTapped: index => root.fileTapped(index)
            }

            Row {
                id: footer

                objectName: "messageFooter"
                anchors.right: parent.right
                anchors.rightMargin: root.inset
                spacing: Theme.scaled(4)

                Repeater {
                    model: root.reactions

                    delegate: ReactionChipView {
                        required property string modelData

                        y: Theme.scaled(2)
                        text: modelData
                    }
                }

                StyledText {
                    anchors.bottom: parent.bottom
                    textStyle: Theme.text.chatDate
                    text: root.timeText
                }
            }
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint, button) => root.menuRequested(bubble.mapToItem(null, eventPoint.position))
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onLongPressed: root.menuRequested(bubble.mapToItem(null, point.position))
        }
    }
}
