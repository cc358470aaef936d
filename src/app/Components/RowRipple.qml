import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Templates as T

// Material's ripple for the row control it is given.
Ripple {
    id: ripple

    property T.AbstractButton control

    objectName: "rowRipple"
    clip: visible
    pressed: ripple.control ? ripple.control.pressed : false
    anchor: ripple.control
    active: ripple.control ? ripple.control.down || ripple.control.visualFocus || ripple.control.hovered : false
    color: ripple.control ? ripple.control.Material.rippleColor : "transparent"
}
