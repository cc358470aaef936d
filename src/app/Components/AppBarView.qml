import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The bar at the top of a page in the theme's colours. Its shade is a gradient: the toolkit's
// elevation needs shaders, and the software renderer would leave the whole bar out.
ToolBar {
    height: Theme.scaled(56)
    Material.background: Theme.appBarBackground
    Material.foreground: Theme.appBarForeground
    Material.elevation: 0

    Rectangle {
        anchors.top: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: Theme.scaled(4)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(0, 0, 0, 0.22)
            }
            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }
}
