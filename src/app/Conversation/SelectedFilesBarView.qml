import QtQuick
import Tavuna

// Above the composer while files are chosen: the file's name (or how many files) and a button that
// drops them.
Rectangle {
    id: root

    property alias label: name.text
    // A small picture of the file, when it is one.
    property url preview

    signal cancelled

    implicitHeight: Theme.element.fileAttachmentsRow
    color: Theme.composerStrip

    Image {
        id: previewImage

        objectName: "filesPreview"
        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.verticalCenter: parent.verticalCenter
        visible: String(root.preview) !== ""
        width: visible ? root.height - 2 * Theme.boxPadding.tiny : 0
        height: width
        source: root.preview
        // Decoded at the size drawn, however large the picture is.
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
    }

    StyledText {
        id: name

        anchors.left: previewImage.right
        anchors.leftMargin: previewImage.visible ? Theme.boxPadding.medium : 0
        anchors.right: cancel.left
        anchors.verticalCenter: parent.verticalCenter
        textStyle: Theme.text.chatAttachmentText
    }

    StripButton {
        id: cancel

        objectName: "cancelFilesButton"
        Accessible.name: qsTr("Remove the attached files")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.cancelled()
    }
}
