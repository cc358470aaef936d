import QtQuick
import QtQuick.Controls
import Tavuna

// The round picture of a group on its settings screen: the picture just chosen, else the group's
// current one, else a placeholder that invites to add one. A tap on the circle opens the file-open
// dialog; the small round button at the top right removes the picture.
Item {
    id: root

    required property ImageSelection selection
    // The same 100 pixels at every UI scaling, as the group's picture is shown elsewhere.
    readonly property real side: 100
    readonly property real iconSide: Theme.element.removeImageIcon
    readonly property color iconColor: Theme.dark ? "#DDBBBEC0" : "#FF777777"

    implicitWidth: side
    implicitHeight: side

    CachedFileSource {
        id: current

        url: root.selection.shownUrl
    }

    Rectangle {
        objectName: "imagePlaceholder"
        anchors.fill: parent
        radius: width / 2
        color: Theme.tabBarBackground
        visible: !picture.ready

        IconView {
            anchors.centerIn: parent
            width: root.iconSide
            height: width
            name: "addPhoto"
            color: root.iconColor
        }
    }

    // A chosen file that is no picture shows the placeholder; it can still be removed.
    RoundImageView {
        id: picture

        objectName: "selectedImage"
        anchors.fill: parent
        visible: ready
        encodedImage: root.selection.chosenImage
        source: root.selection.hasChosenImage ? "" : current.source
        onUnreadable: {
            if (!root.selection.hasChosenImage)
                current.markUnreadable();
        }
    }

    RoundButton {
        objectName: "chooseImageButton"
        Accessible.name: qsTr("Choose a picture")
        anchors.fill: parent
        flat: true
        // The keyboard stays in the name field.
        focusPolicy: Qt.NoFocus
        padding: 0
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        onClicked: root.selection.choose()
    }

    Rectangle {
        objectName: "removeImageButton"
        visible: root.selection.removable
        anchors.top: parent.top
        anchors.right: parent.right
        width: root.iconSide
        height: width
        radius: width / 2
        color: Theme.pageBackground

        // A button, so that the tap does not reach the circle below.
        AbstractButton {
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Remove the picture")
            onClicked: root.selection.remove()

            contentItem: IconView {
                name: "cancel"
                color: root.iconColor
            }
        }
    }
}
