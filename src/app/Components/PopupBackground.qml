import QtQuick
import QtQuick.Controls.Material
import Tavuna

// The card behind a menu or a dialog, with its shadow drawn the same under every renderer.
Rectangle {
    implicitWidth: 200
    implicitHeight: Material.menuItemHeight
    radius: 3
    color: Material.dialogColor

    ShadowView {
        radius: parent.radius
        depth: 3
    }
}
