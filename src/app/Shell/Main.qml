import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Tavuna

// The main window. Its Material colours follow the theme singleton; everything inside is built by
// the root switch, anew whenever the theme, the brightness or the UI scaling changes.
ApplicationWindow {
    id: window

    // Size and place: fitting the screen's free area at the first start (760 at 150 % is more than
    // a 1080 screen has), then as the user left them.
    WindowPlacement {
        id: placement
    }

    UnreadTitle {
        id: unreadTitle

        window: window
    }

    // The placement shows the window once it has its geometry.
    visible: false
    title: unreadTitle.prefix + windowTitleModel.windowTitle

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

    MainTitleModel {
        id: windowTitleModel
    }

    ReloadApplicationController {
        anchors.fill: parent
    }

    FileDialogHost {}

    WheelScrolling {}

    FocusRing {
        focusItem: window.activeFocusItem
    }

    FindHost {}

    Component.onCompleted: placement.place(window)
}
