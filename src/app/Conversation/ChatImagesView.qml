import QtQuick
import Tavuna

// The thumbnails of a message's pictures in wrapping lines; a tap opens the picture in the gallery.
// Each cell's place comes with the row (the grid's table of heights and width shares). The pictures
// decode off the GUI thread; the grid's corners are rounded by painting the bubble's colour over them.
Item {
    id: root

    // Per picture: index, thumbnailUrl, imageUrl, filename, fileHash, left, top, widthFactor, height.
    property var images: []
    property real gridHeight: 0
    // The colour the grid stands on, for its rounded corners.
    property color backgroundColor: "transparent"

    signal imageTapped(var image)

    implicitHeight: Theme.scaled(gridHeight)
    clip: true

    Repeater {
        model: root.images

        delegate: Item {
            id: cell

            required property var modelData
            // The repeater's items are children of the grid.
            readonly property ChatImagesView grid: cell.parent as ChatImagesView

            objectName: "imageThumbnail"
            x: cell.modelData.left * (cell.grid ? cell.grid.width : 0)
            y: Theme.scaled(cell.modelData.top)
            width: cell.modelData.widthFactor * (cell.grid ? cell.grid.width : 0)
            height: Theme.scaled(cell.modelData.height)

            CachedFileSource {
                id: thumbnail

                url: cell.modelData.thumbnailUrl
            }

            // Empty while the thumbnail is downloaded, and for a file that cannot be read.
            Image {
                anchors.fill: parent
                anchors.margins: 1
                source: thumbnail.source
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                sourceSize.width: width
                onStatusChanged: {
                    if (status === Image.Error)
                        thumbnail.markUnreadable();
                }
            }

            TapHandler {
                onTapped: {
                    if (cell.grid)
                        cell.grid.imageTapped(cell.modelData);
                }
            }
        }
    }

    RoundedCornersView {
        anchors.fill: parent
        radius: Theme.element.chatBoxBorder
        color: root.backgroundColor
    }
}
