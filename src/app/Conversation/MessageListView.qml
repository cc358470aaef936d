import QtQuick
import QtQuick.Controls
import Tavuna

// The messages of a conversation, newest at the bottom, with a label above each day. Near the top,
// and while the messages do not fill the view, the next page of older messages is fetched.
ListView {
    id: list

    required property MessageListModel messages
    // The messages still on their way, below the newest one.
    property PendingMessagesModel pending
    property bool isGroup: false
    // The message that the "New messages" divider stands above; 0 for none.
    property double firstUnreadId: 0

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

    // Messages from others that arrived below while the view was away from the newest one: counted
    // from the newest message when it left, or from the divider when the chat opened there.
    property double arrivalMark: 0
    property int arrivalsBeforeMark: 0
    property int arrivedMeanwhile: 0
    function countArrivals() {
        arrivedMeanwhile = followsNewest ? 0 : messages.othersNewerThan(arrivalMark) + arrivalsBeforeMark;
    }
    onFollowsNewestChanged: {
        arrivalMark = messages.newestMessageId();
        arrivalsBeforeMark = 0;
        countArrivals();
    }

    // Opening at the divider: as much of the unread part as fits shows below it. The rows below it
    // settle their heights only as they are laid out, so it is placed again when the content grows,
    // until the user scrolls.
    property bool _holdsDivider: false
    property bool _placing: false
    function showFirstUnread() {
        _holdsDivider = placeDivider();
        if (_holdsDivider && !followsNewest) {
            arrivalMark = firstUnreadId;
            arrivalsBeforeMark = 1;
            countArrivals();
        }
    }
    function placeDivider() {
        const row = messages.rowOfMessageId(firstUnreadId);
        if (row < 0)
            return false;
        _placing = true;
        forceLayout();
        positionViewAtIndex(row, ListView.Contain);
        // The divider is the row's top, which the view keeps in only as far as it knew the row's
        // height before laying it out.
        const shown = itemAtIndex(row);
        if (shown !== null && shown.y < contentY)
            contentY = shown.y;
        _placing = false;
        followsNewest = atYEnd;
        return true;
    }
    onFirstUnreadIdChanged: dividerCheck.restart()

    Timer {
        id: dividerCheck

        interval: 0
        onTriggered: list.showFirstUnread()
    }
    Timer {
        id: dividerPlacement

        interval: 0
        // Not once the view has been moved away from the divider meanwhile (Ctrl+End).
        onTriggered: {
            if (list._holdsDivider)
                list.placeDivider();
        }
    }

    // PageUp and PageDown move by the view's height less a line, so that the line read last stays in
    // sight; Ctrl+End goes to the newest message. True when the key was one of them.
    function scrollByKey(key, modifiers) {
        const plain = (modifiers & ~Qt.KeypadModifier) === Qt.NoModifier;
        if (key === Qt.Key_End && (modifiers & Qt.ControlModifier)) {
            showNewest();
            return true;
        }
        if (!plain || (key !== Qt.Key_PageUp && key !== Qt.Key_PageDown))
            return false;
        scrollBy(key === Qt.Key_PageUp ? -pageStep : pageStep);
        return true;
    }

    readonly property real lineStep: Theme.scaled(40)
    readonly property real pageStep: Math.max(height - lineStep, height / 2)
    function scrollBy(distance) {
        const top = originY;
        const bottom = Math.max(originY, originY + contentHeight - height);
        contentY = Math.max(top, Math.min(bottom, contentY + distance));
    }

    objectName: "messageList"
    // Tab reaches the list, the page keys and the arrows move it; the rows are read, not chosen, so
    // the arrows do not pick one (a current row would pull the view back to it).
    activeFocusOnTab: true
    keyNavigationEnabled: false
    Keys.onPressed: event => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier;
        if (plain && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            scrollBy(event.key === Qt.Key_Up ? -lineStep : lineStep);
            event.accepted = true;
        } else if (scrollByKey(event.key, event.modifiers)) {
            event.accepted = true;
        }
    }
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Messages")
    model: messages
    // The header of a list drawn from the bottom up sits below its first row.
    header: PendingBubblesView {
        readonly property MessageListView view: ListView.view as MessageListView

        width: view ? view.width : 0
        pending: view ? view.pending : null
        // The user's own message on its way, or its Retry row, comes into sight above the composer.
        // (The view's own check of being at the end already saw the taller header and said no.)
        onHeightChanged: {
            if (view && height > 0)
                view.showNewest();
        }
    }
    verticalLayoutDirection: ListView.BottomToTop
    // Rows that scroll out are shown again for the rows that scroll in, instead of being built anew.
    reuseItems: true
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        Accessible.name: qsTr("Scroll the messages")
    }

    // The distance from the top of the content to the top of the view.
    onContentYChanged: {
        messages.scrolled(contentY - originY);
        if (!_placing)
            _holdsDivider = false;
        if (!_pinning)
            followsNewest = atYEnd;
    }
    // Rows laid out anew may bring the view to the newest one without a scroll of its own.
    onAtYEndChanged: {
        if (atYEnd && !_pinning)
            followsNewest = true;
    }
    onCountChanged: {
        if (_pendingMessageId !== 0 && messages.rowOfMessageId(_pendingMessageId) >= 0)
            showMessage(_pendingMessageId);
        keepNewest();
        countArrivals();
        fillCheck.restart();
    }
    onHeightChanged: {
        keepNewest();
        fillCheck.restart();
    }
    onContentHeightChanged: {
        if (_holdsDivider && !followsNewest)
            dividerPlacement.restart();
        else
            keepNewest();
    }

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
        required property string senderName
        required property color senderColor
        readonly property MessageListView view: row.ListView.view as MessageListView
        readonly property bool startsUnread: !isSeparator && messageId === view.firstUnreadId

        width: ListView.view.width
        height: isSeparator ? separator.implicitHeight : bubble.y + bubble.implicitHeight
        // What a screen reader says of the row: the day, or who wrote what (and sent which files)
        // when, and the reactions.
        Accessible.role: isSeparator ? Accessible.StaticText : Accessible.ListItem
        Accessible.name: isSeparator ? text : SpokenText.join([senderThumbnailText, text, SpokenText.attachments(images, files), timeText, reactions.length > 0 ? qsTr("reactions: %1").arg(reactions.join(", ")) : ""])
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

        Loader {
            id: divider

            active: row.startsUnread
            width: parent.width
            sourceComponent: NewMessagesDividerView {
            }
        }

        ChatItemView {
            id: bubble

            visible: !row.isSeparator
            y: row.startsUnread ? divider.height : 0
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
            senderName: row.senderName
            senderColor: row.senderColor
            onImageTapped: image => row.view.imageTapped(image)
            onFileTapped: index => row.view.messages.openFile(row.index, index)
            onMenuRequested: position => row.view.menuRequested(position, row.messageId)
        }
    }
}
