import QtQuick
import Tavuna

// A soft shadow under a raised shape, drawn with plain rectangles: the toolkit's own shadows need
// shaders, which the software renderer does not draw (the raised control would vanish with them).
// Put it inside the shape's background; it fills its parent and lies below it.
Item {
    id: shadow

    property real radius: 0
    // 1 for buttons, 2 for bars, 3 for menus and dialogs.
    property int depth: 1

    anchors.fill: parent
    z: -1

    Repeater {
        model: shadow.depth * 2

        delegate: Rectangle {
            id: ring

            required property int index
            readonly property real spread: index + 1
            // The repeater's rectangles are children of the shadow.
            readonly property ShadowView owner: ring.parent as ShadowView

            x: -spread / 2
            y: -spread / 2 + (owner ? owner.depth : 0)
            width: (owner ? owner.width : 0) + spread
            height: (owner ? owner.height : 0) + spread
            radius: (owner ? owner.radius : 0) + spread / 2
            color: Qt.rgba(0, 0, 0, 0.12 / (index + 1))
        }
    }
}
