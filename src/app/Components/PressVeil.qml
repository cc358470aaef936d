import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T

// The press and hover feedback of a button or drop-down: a veil of the style's ripple colour over it while it
// is pressed, hovered or has the keyboard focus; a circle in its middle for an icon button. Material's
// own ripple is not used: drawn without a GPU, a wave that starts after the button was first drawn
// lands at the window's top left instead of on the button, and stays there as a grey half-circle.
Item {
    id: veil

    property T.Control control
    property bool round: false
    readonly property bool down: (control as T.AbstractButton)?.down ?? (control as T.ComboBox)?.down ?? false

    implicitWidth: round && control ? control.Material.touchTarget : 0
    implicitHeight: round && control ? control.Material.touchTarget : 0

    Rectangle {
        objectName: "pressVeil"
        anchors.centerIn: parent
        width: veil.round ? Math.min(parent.width, parent.height) : parent.width
        height: veil.round ? width : parent.height
        radius: veil.round ? width / 2 : 0
        visible: veil.control !== null && veil.control.enabled && (veil.down || veil.control.hovered || veil.control.visualFocus)
        color: veil.control ? veil.control.Material.rippleColor : "transparent"
    }
}
