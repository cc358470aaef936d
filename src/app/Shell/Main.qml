import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The main window. Its Material colours follow the theme singleton; everything inside is built by
// the root switch, anew whenever the theme, the brightness or the UI scaling changes.
ApplicationWindow {
    id: window

    width: 440
    height: 760
    minimumWidth: 320
    minimumHeight: 400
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
}
