import QtQuick
import Tavuna

// The home of the signed-in user: app bar with picture and title, four tabs with unread badges, and
// a page stack above them for chats. Without stored credentials it shows the login form instead.
Item {
    id: main

    property int initialTab: 0

    MainViewModel {
        id: mainModel

        Component.onCompleted: currentIndex = main.initialTab
        // A notification click: its tab, and its chat above the chat list.
        onTabChangeRequested: (tabIndex, chatId) => {
            Navigation.showTab(tabIndex);
            if (chatId > 0)
                Navigation.openChat(chatId);
        }
        onVersionDialogRequested: (title, text) => AlertDialogManager.getAlertDialog(main, title, text, {}).open()
    }

    Loader {
        id: signedIn

        anchors.fill: parent
        active: mainModel.hasLoginCredentials
        sourceComponent: MainTabsPage {
            // The component is built in this file's scope.
            model: mainModel // qmllint disable unqualified
        }
    }

    Loader {
        anchors.fill: parent
        active: !mainModel.hasLoginCredentials
        sourceComponent: LoginViewController {}
    }

    // Once the window is shown, act on the notification the application may have been started from.
    Timer {
        interval: 0
        running: true
        onTriggered: mainModel.windowShown()
    }
}
