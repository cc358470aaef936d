import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Tavuna

// The main window. Its Material colours follow the theme singleton; everything inside is built by
// the root switch, anew whenever the theme, the brightness or the UI scaling changes.
ApplicationWindow {
    id: window

    // The first size fits the screen's free area, title bar included, whatever the scale factor:
    // 760 at 150 % is more than a 1080 screen has.
    readonly property int frameAllowance: 48
    readonly property int fittingHeight: Math.min(Screen.height, Screen.desktopAvailableHeight) - frameAllowance
    readonly property int fittingWidth: Math.min(Screen.width, Screen.desktopAvailableWidth)

    width: Math.min(440, fittingWidth)
    height: Math.min(760, fittingHeight)
    minimumWidth: Math.min(320, fittingWidth)
    minimumHeight: Math.min(400, fittingHeight)
    visible: true
    title: "tavuna"

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.pageBackground

    color: Theme.pageBackground

    Behavior on color {
        ColorAnimation {
            duration: 200
        }
    }

    ReloadApplicationController {
        anchors.fill: parent
    }

    FileDialogHost {}

    FindHost {}
}
