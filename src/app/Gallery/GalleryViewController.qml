import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// One picture of a message on black, zoomable and movable, under a see-through app bar with the
// file's name, the full-screen viewer and the download. It shows exactly the picture tapped.
Page {
    id: gallery

    // The picture: thumbnailUrl, imageUrl, filename, fileHash.
    property var image: ({})
    readonly property alias controller: controller
    readonly property alias zoom: picture.zoom

    objectName: "galleryView"
    background: Rectangle {
        color: "black"
    }

    GalleryController {
        id: controller

        image: gallery.image
    }

    // The whole page, also below the app bar.
    ZoomableImageView {
        id: picture

        anchors.fill: parent
        source: controller.source
    }

    ToolBar {
        id: bar

        width: parent.width
        height: Theme.scaled(56)
        Material.foreground: Theme.text.imageAppBar.color
        background: Rectangle {
            color: Theme.galleryBar
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: Theme.boxPadding.small
            anchors.rightMargin: Theme.boxPadding.small

            GalleryBarButton {
                objectName: "backButton"
                iconName: "back"
                Accessible.name: qsTr("Back")
                onClicked: Navigation.back()
            }

            StyledText {
                objectName: "galleryTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - 2 * fullScreen.width
                textStyle: Theme.text.imageAppBar
                text: controller.title
            }

            GalleryBarButton {
                id: fullScreen

                objectName: "fullScreenButton"
                iconName: "fullscreen"
                toolTip: qsTr("Full screen")
                onClicked: controller.openViewer()
            }

            GalleryBarButton {
                objectName: "downloadButton"
                iconName: "download"
                toolTip: qsTr("Download file")
                onClicked: controller.openFileLink()
            }
        }
    }

    Keys.onEscapePressed: Navigation.back()
}
