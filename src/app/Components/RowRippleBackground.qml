import QtQuick
import QtQuick.Templates as T

// The tap feedback of a list row: Material's ripple, made only while the row is hovered, pressed or
// focused. Drawn without a GPU, a ripple keeps a square picture as wide as its row, and a list that
// gave every row one held megabytes for feedback nobody saw. Hovering comes before a click, so the
// ripple is there when the press starts its wave.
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
