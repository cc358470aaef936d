import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The message input at the bottom of a conversation: a text field that grows with its text up to a
// limit, the attach button and the round send button (a progress ring while files are sent).
// What Enter does and how a message is sent is the composer's.
Rectangle {
    id: root

    required property ComposerController composer
    readonly property alias input: input
    // Offers the conversation the keys it uses (paging the messages) before the field takes them;
    // a handler that takes one accepts the event.
    signal conversationKeyPressed(var event)

    implicitHeight: Math.min(Math.max(input.implicitHeight, Theme.element.chatNewMessageMin), Theme.element.chatNewMessageMax) + 2 * Theme.boxPadding.small
    color: Theme.inputAreaBackground

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.rowSeparator
    }

    ScrollView {
        id: scroller

        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: buttons.left
        anchors.top: parent.top
        anchors.topMargin: Theme.boxPadding.small
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.boxPadding.small
        ScrollBar.vertical.Accessible.name: qsTr("Scroll the message being written")
        ScrollBar.horizontal.Accessible.name: qsTr("Scroll the message being written sideways")

        TextArea {
            id: input

            objectName: "composerInput"
            wrapMode: TextArea.Wrap
            background: null
            font: Theme.text.chatNewMessage.font
            color: Theme.text.chatNewMessage.color
            leftPadding: 0
            topPadding: 4
            rightPadding: Theme.boxPadding.small
            bottomPadding: Theme.boxPadding.small
            focus: true
            Accessible.name: qsTr("Message")
            Accessible.description: root.composer.hasQuote ? qsTr("Reply to %1").arg(root.composer.quoteAuthor) : ""
            Keys.onPressed: event => {
                // Tab moves on, as everywhere else in the window: a message never holds a tab.
                const plainTab = event.key === Qt.Key_Tab && !(event.modifiers & (Qt.ControlModifier | Qt.ShiftModifier | Qt.AltModifier));
                const backTab = event.key === Qt.Key_Backtab || (event.key === Qt.Key_Tab && event.modifiers === Qt.ShiftModifier);
                if (plainTab || backTab) {
                    const next = input.nextItemInFocusChain(plainTab);
                    if (next && next !== input)
                        next.forceActiveFocus(plainTab ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                    event.accepted = true;
                    return;
                }
                if (event.matches(StandardKey.Paste) && root.composer.pasteFromClipboard()) {
                    event.accepted = true;
                    return;
                }
                event.accepted = false;
                root.conversationKeyPressed(event);
                if (event.accepted)
                    return;
                if (root.composer.keyPressed(event.key, event.modifiers)) {
                    event.accepted = true;
                }
            }
            Keys.onReleased: root.composer.keyReleased()
            onTextChanged: root.composer.text = text
        }
    }

    Connections {
        target: root.composer
        function onTextReplaced(text) {
            input.text = text;
            input.cursorPosition = text.length;
        }
    }

    Row {
        id: buttons

        anchors.right: parent.right
        anchors.rightMargin: Theme.boxPadding.small
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.boxPadding.small
        spacing: Theme.boxPadding.small

        ProgressRingView {
            id: ring

            objectName: "sendProgress"
            visible: root.composer.showProgress
            width: Theme.element.chatSendButton
            height: width
            lineWidth: Theme.scaled(4)
            color: Theme.primary

            NumberAnimation on value {
                from: 0
                to: 1
                duration: 2000
                loops: Animation.Infinite
                running: root.composer.showProgress
            }
        }

        IconButton {
            objectName: "attachButton"
            visible: !root.composer.showProgress
            enabled: !root.composer.sending
            width: Theme.element.chatSendButton
            height: width
            Accessible.name: qsTr("Attach files")
            onClicked: root.composer.chooseFiles()

            IconView {
                anchors.centerIn: parent
                width: Theme.element.chatIcons
                height: width
                name: root.composer.dragging ? "fileOpen" : "attach"
                color: Theme.text.chatNewMessage.color
            }
        }

        RoundButton {
            id: sendButton

            objectName: "sendButton"
            background: RaisedButtonBackground {
                control: sendButton
                cornerRadius: sendButton.width / 2
            }
            visible: !root.composer.showProgress
            width: Theme.element.chatSendButton
            height: width
            padding: 0
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            Material.background: Theme.floatingButton
            Accessible.name: qsTr("Send")
            onClicked: root.composer.send()

            IconView {
                anchors.centerIn: parent
                width: Theme.element.chatIcons
                height: width
                name: "send"
                color: Theme.floatingButtonIcon
            }
        }
    }
}
