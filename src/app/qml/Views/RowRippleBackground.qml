import QtQuick
import QtQuick.Templates as T

// The tap feedback of a list row: Material's ripple, made only while the row is hovered, pressed or
// focused. Drawn without a GPU, a ripple keeps a picture as wide as its row and as high, and a
// list that gave every row one held megabytes for feedback nobody saw.
Item {
    id: root

    property T.AbstractButton control

    Loader {
        anchors.fill: parent
        active: root.control !== null && (root.control.down || root.control.hovered || root.control.visualFocus)
        source: "RowRipple.qml"
        onLoaded: (item as RowRipple).control = root.control
    }
}
