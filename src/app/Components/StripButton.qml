import QtQuick
import Tavuna

// The cancel button at the end of the composer's strips.
IconButton {
    implicitWidth: Theme.element.fileAttachmentIcons + 2 * Theme.boxPadding.medium
    implicitHeight: implicitWidth

    IconView {
        anchors.centerIn: parent
        width: Theme.element.fileAttachmentIcons
        height: width
        name: "close"
        color: Theme.text.chatAttachmentText.color
    }
}
