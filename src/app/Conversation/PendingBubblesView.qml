import QtQuick
import QtQuick.Controls
import Tavuna

// The user's messages that the service has not confirmed yet, below the newest message: each says
// "Sending…", or "Not sent" with Retry and Delete when the service refused it.
Column {
    id: root

    required property PendingMessagesModel pending

    objectName: "pendingBubbles"

    Repeater {
        model: root.pending

        delegate: Column {
            id: entry

            required property string localId
            required property string richText
            required property bool failed
            required property string statusText
            required property bool hasQuote
            required property string quoteRichText
            required property var files
            readonly property PendingBubblesView bubbles: parent as PendingBubblesView

            objectName: "pendingBubble"
            width: parent ? parent.width : 0

            ChatItemView {
                width: parent.width
                opacity: entry.failed ? 1 : 0.7
                own: true
                hasText: entry.richText.length > 0
                richText: entry.richText
                timeText: entry.statusText
                hasQuote: entry.hasQuote
                quoteRichText: entry.quoteRichText
                shortQuoteRichText: entry.quoteRichText
                files: entry.files
            }

            Row {
                visible: entry.failed
                anchors.right: parent.right
                anchors.rightMargin: Theme.boxPadding.medium
                spacing: Theme.boxPadding.small

                Button {
                    objectName: "retryButton"
                    flat: true
                    text: qsTr("Retry")
                    onClicked: entry.bubbles.pending.retry(entry.localId)
                }
                Button {
                    objectName: "deleteButton"
                    flat: true
                    text: qsTr("Delete")
                    onClicked: entry.bubbles.pending.remove(entry.localId)
                }
            }
        }
    }
}
