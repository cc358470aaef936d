import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import Tavuna

// The background of a filled button with its shadow, the same under every renderer: the colour the
// style gives the button, a lighter or darker veil while hovered or pressed.
Rectangle {
    id: background

    required property T.AbstractButton control
    property real cornerRadius: 2

    implicitWidth: 64
    implicitHeight: control.Material.buttonHeight
    radius: cornerRadius
    color: control.enabled ? control.Material.buttonColor : control.Material.buttonDisabledColor

    ShadowView {
        visible: background.control.enabled
        radius: background.radius
        depth: background.control.down ? 2 : 1
    }

    Rectangle {
        anchors.fill: parent
        radius: background.radius
        visible: background.control.enabled && (background.control.down || background.control.hovered || background.control.visualFocus)
        color: background.control.Material.rippleColor
    }
}
