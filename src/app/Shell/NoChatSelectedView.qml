import QtQuick
import Tavuna

// The right pane while no conversation is open beside the chat list. Beneath the pages of the
// single column it stays empty, since the tabs show through there.
Item {
    id: placeholder

    property bool shown: true

    objectName: "noChatSelected"

    Rectangle {
        anchors.fill: parent
        visible: placeholder.shown
        color: Theme.pageBackground

        StyledText {
            objectName: "noChatSelectedText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Theme.boxPadding.medium)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Select a chat to start")
            textStyle: Theme.text.listSub
        }
    }
}
