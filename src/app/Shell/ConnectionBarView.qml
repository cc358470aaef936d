import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// A slim bar above the list and the conversation while the service cannot be reached; it folds
// away by itself once the service answers again.
Rectangle {
    id: bar

    objectName: "connectionBar"
    implicitHeight: barModel.shown ? Theme.element.fileAttachmentsRow : 0
    visible: implicitHeight > 0
    clip: true
    color: Theme.composerStrip

    Behavior on implicitHeight {
        NumberAnimation {
            duration: 150
        }
    }

    ConnectionBarModel {
        id: barModel
    }

    StyledText {
        objectName: "connectionBarText"
        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: retry.visible ? retry.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: barModel.text
        textStyle: Theme.text.chatAttachmentText
        elide: Text.ElideRight
    }

    Button {
        id: retry

        objectName: "retryNowButton"
        anchors.right: parent.right
        anchors.rightMargin: Theme.boxPadding.medium
        anchors.verticalCenter: parent.verticalCenter
        visible: barModel.canRetry
        flat: true
        text: qsTr("Retry now")
        Material.foreground: Theme.primary
        onClicked: barModel.retryNow()
    }
}
