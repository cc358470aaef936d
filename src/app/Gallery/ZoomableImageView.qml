import QtQuick
import Tavuna

// A picture at its natural size that the user moves and zooms with the wheel, a pinch or a drag.
// Once the picture's size is known it is fitted into the view, centred; the fit is not repeated when
// the view changes size.
Item {
    id: root

    property url source
    readonly property ImageZoom zoom: zoom

    function fitOnce() {
        if (picture.status === Image.Ready && width > 0 && height > 0)
            zoom.fit(Qt.size(picture.implicitWidth, picture.implicitHeight));
    }

    clip: true
    onWidthChanged: fitOnce()
    onHeightChanged: fitOnce()

    ImageZoom {
        id: zoom

        viewSize: Qt.size(root.width, root.height)
    }

    // Hidden until fitted, so that the picture never flashes at its full size.
    Image {
        id: picture

        objectName: "galleryImage"
        visible: zoom.fitted
        source: root.source
        x: zoom.offset.x
        y: zoom.offset.y
        scale: zoom.scale
        transformOrigin: Item.TopLeft
        asynchronous: true
        autoTransform: true
        smooth: true
        mipmap: true
        onStatusChanged: root.fitOnce()
    }

    WheelHandler {
        id: wheel

        target: null
        onWheel: event => zoom.zoomBy(Math.exp(event.angleDelta.y / 600), wheel.point.position)
    }

    PinchHandler {
        id: pinch

        property real lastScale: 1
        property vector2d lastTranslation: Qt.vector2d(0, 0)

        target: null
        onActiveChanged: {
            lastScale = 1;
            lastTranslation = Qt.vector2d(0, 0);
        }
        onActiveScaleChanged: {
            zoom.zoomBy(activeScale / lastScale, centroid.position);
            lastScale = activeScale;
        }
        onTranslationChanged: {
            zoom.panBy(Qt.point(translation.x - lastTranslation.x, translation.y - lastTranslation.y));
            lastTranslation = translation;
        }
    }

    DragHandler {
        id: drag

        property vector2d lastTranslation: Qt.vector2d(0, 0)

        target: null
        onActiveChanged: lastTranslation = Qt.vector2d(0, 0)
        onTranslationChanged: {
            zoom.panBy(Qt.point(translation.x - lastTranslation.x, translation.y - lastTranslation.y));
            lastTranslation = translation;
        }
    }
}
