import QtQuick
import Tavuna

// The root switch: one main window, replaced by a new one on the tab that was shown whenever the
// theme key changes, so that every view takes its sizes and colours anew.
Item {
    id: root

    ApplicationRoot {
        id: applicationRoot

        onThemeKeyChanged: {
            Navigation.keepOpenChat();
            loader.active = false;
            loader.active = true;
        }
    }

    Loader {
        id: loader

        objectName: "applicationFrame"
        anchors.fill: parent
        sourceComponent: MainViewController {
            // The component is built in this file's scope.
            initialTab: applicationRoot.takeTabToOpen() // qmllint disable unqualified
        }
    }
}
