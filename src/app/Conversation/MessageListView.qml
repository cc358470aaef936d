import QtQuick
import QtQuick.Controls
import Tavuna

// The messages of a conversation, newest at the bottom, with a label above each day. Near the top,
// and while the messages do not fill the view, the next page of older messages is fetched.
ListView {
    id: list

    required property MessageListModel messages
    property bool isGroup: false

    // A message found by a search: drawn marked until another is shown.
    property double highlightedMessageId: 0
    property double _pendingMessageId: 0

    signal imageTapped(var image)
    signal menuRequested(point position, double messageId)

    // The rows do not fill the view: older pages are fetched until they do or none is left. The
    // view lays out new rows only before its next frame, which may come after this check; until
    // then its height is that of the rows it had before, so it is laid out first.
    function fillIfShort() {
        forceLayout();
        if (count > 0 && contentHeight < height)
            messages.loadOlder();
    }

    // The view is at the newest message: it stays there when the space for the list changes (the
    // composer grows, a quote or files bar opens) and when the newest rows grow or arrive, so that
    // nothing new hides under the composer. Scrolling away ends that, scrolling back starts it.
    property bool followsNewest: true
    property bool _pinning: false

    function showNewest() {
        _pinning = true;
        positionViewAtBeginning();
        _pinning = false;
        followsNewest = true;
    }
    // Scrolls the message into the middle of the view and marks it; a message whose row is not there
    // yet is shown once it arrives.
    function showMessage(messageId) {
        highlightedMessageId = messageId;
        const row = messages.rowOfMessageId(messageId);
        _pendingMessageId = row < 0 ? messageId : 0;
        if (row < 0)
            return;
        followsNewest = false;
        positionViewAtIndex(row, ListView.Center);
    }
    function keepNewest() {
        if (followsNewest && count > 0)
            showNewest();
    }

    objectName: "messageList"
    model: messages
    verticalLayoutDirection: ListView.BottomToTop
    // Rows that scroll out are shown again for the rows that scroll in, instead of being built anew.
    reuseItems: true
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
    }

    // The distance from the top of the content to the top of the view.
    onContentYChanged: {
        messages.scrolled(contentY - originY);
        if (!_pinning)
            followsNewest = atYEnd;
    }
    onCountChanged: {
        if (_pendingMessageId !== 0 && messages.rowOfMessageId(_pendingMessageId) >= 0)
            showMessage(_pendingMessageId);
        keepNewest();
        fillCheck.restart();
    }
    onHeightChanged: {
        keepNewest();
        fillCheck.restart();
    }
    onContentHeightChanged: keepNewest()

    // Checks once the rows of a change are laid out.
    Timer {
        id: fillCheck

        interval: 0
        onTriggered: list.fillIfShort()
    }

    Connections {
        target: list.messages
        function onLoadingOlderChanged() {
            fillCheck.restart();
        }
    }

    delegate: Item {
        id: row

        required property int index
        required property double messageId
        required property bool isSeparator
        required property string text
        required property string richText
        required property bool hasText
        required property bool special
        required property bool own
        required property string timeText
        required property string senderThumbnailUrl
        required property string senderThumbnailText
        required property bool hasQuote
        required property string quoteRichText
        required property string shortQuoteRichText
        required property var images
        required property real imagesHeight
        required property var files
        required property var reactions
        readonly property MessageListView view: row.ListView.view as MessageListView

        width: ListView.view.width
        height: isSeparator ? separator.implicitHeight : bubble.implicitHeight
        ListView.onReused: bubble.reset()

        Rectangle {
            objectName: "foundMessageMark"
            anchors.fill: parent
            visible: !row.isSeparator && row.messageId === row.view.highlightedMessageId
            color: Theme.primary
            opacity: 0.16
        }

        DateSeparatorView {
            id: separator

            visible: row.isSeparator
            width: parent.width
            text: row.isSeparator ? row.text : ""
        }

        ChatItemView {
            id: bubble

            visible: !row.isSeparator
            width: parent.width
            isGroup: row.view.isGroup
            own: row.own
            hasText: row.hasText
            richText: row.richText
            special: row.special
            timeText: row.timeText
            senderThumbnailUrl: row.senderThumbnailUrl
            senderThumbnailText: row.senderThumbnailText
            hasQuote: row.hasQuote
            quoteRichText: row.quoteRichText
            shortQuoteRichText: row.shortQuoteRichText
            images: row.images
            imagesHeight: row.imagesHeight
            files: row.files
            reactions: row.reactions
            onImageTapped: image => row.view.imageTapped(image)
            onFileTapped: index => row.view.messages.openFile(row.index, index)
            onMenuRequested: position => row.view.menuRequested(position, row.messageId)
        }
    }
}
