import QtQuick
import QtQuick.Templates as T
import Tavuna

// The tap feedback of a list row, made only while the row is hovered, pressed or focused: a list
// of many rows keeps no feedback item for each. The feedback is drawn in place (PressVeil says why).
Item {
    id: root

    property T.AbstractButton control

    Loader {
        anchors.fill: parent
        active: root.control !== null && (root.control.down || root.control.hovered || root.control.visualFocus)
        source: "PressVeil.qml"
        onLoaded: {
            const veil = item as PressVeil
            veil.objectName = "rowRipple"
            veil.control = root.control
        }
    }
}
