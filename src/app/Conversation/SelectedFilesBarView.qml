import QtQuick
import Tavuna

// Above the composer while files are chosen: the file's name (or how many files) and a button that
// drops them.
Rectangle {
    id: root

    property alias label: name.text

    signal cancelled

    implicitHeight: Theme.element.fileAttachmentsRow
    color: Theme.composerStrip

    StyledText {
        id: name

        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: cancel.left
        anchors.verticalCenter: parent.verticalCenter
        textStyle: Theme.text.chatAttachmentText
    }

    StripButton {
        id: cancel

        objectName: "cancelFilesButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.cancelled()
    }
}
