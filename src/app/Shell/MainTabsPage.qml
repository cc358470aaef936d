import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavuna

// The signed-in part of the main window: app bar, the selected tab with the tab bar below it, and
// the pages (a chat, a new chat) opened through Navigation. From 900 px of width the tabs keep a
// pane on the left and the pages open beside them; below that the pages cover the tabs.
Item {
    id: page

    required property MainViewModel model
    // The logical width from which the list and the open page stand side by side.
    readonly property int twoPanesFrom: 900
    readonly property bool twoPanes: width >= twoPanesFrom

    objectName: "mainTabs"

    ChatListPaneWidth {
        id: paneWidth
    }

    // Above both panes: whether the service can be reached.
    ConnectionBarView {
        id: connectionBar

        width: parent.width
    }

    // The tabs stay drawn under a page only while it slides in or out.
    Item {
        id: tabsPane

        objectName: "tabsPane"
        y: connectionBar.height
        width: page.twoPanes ? paneWidth.width : page.width
        height: page.height - y
        visible: page.twoPanes || stack.depth <= 1 || stack.busy

        Page {
            id: tabsPage

            anchors.fill: parent
            Accessible.name: qsTr("Main window")
            // The tab bar, drawn at the bottom, is read and reached with Tab after the list.
            Component.onCompleted: ReadingOrder.placeAfter(tabsPage.footer, tabsPage.contentItem)
            header: AppBarView {

                ListImageView {
                    id: ownPicture

                    visible: page.model.hasOwnUser
                    x: Theme.boxPadding.medium
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.scaled(56) - 2 * Theme.boxPadding.titleBar
                    height: width
                    thumbnailUrl: page.model.ownUserThumbnailUrl
                    thumbnailText: page.model.ownUserThumbnailText
                    textStyle: Theme.text.listImageMedium
                }

                MainTitleView {
                    x: (ownPicture.visible ? Theme.scaled(56) : 0) + Math.max(0, Theme.element.listItemRow - Theme.scaled(56))
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - Theme.boxPadding.medium
                }
            }

            StackLayout {
                objectName: "tabs"
                anchors.fill: parent
                currentIndex: page.model.currentIndex

                LazyTabLoader {
                    tabIndex: 0
                    currentIndex: page.model.currentIndex
                    sourceComponent: Component {
                        ChatListViewController {}
                    }
                }
                LazyTabLoader {
                    tabIndex: 1
                    currentIndex: page.model.currentIndex
                    sourceComponent: Component {
                        EventListViewController {}
                    }
                }
                LazyTabLoader {
                    tabIndex: 2
                    currentIndex: page.model.currentIndex
                    sourceComponent: Component {
                        NotificationListViewController {}
                    }
                }
                LazyTabLoader {
                    tabIndex: 3
                    currentIndex: page.model.currentIndex
                    sourceComponent: Component {
                        SettingsViewController {}
                    }
                }
            }

            footer: Rectangle {
                objectName: "tabBar"
                height: Theme.scaled(50)
                color: Theme.tabBarBackground

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.rowSeparator
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.topMargin: 1
                    spacing: 0

                    TabBarItemView {
                        objectName: "tab0"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        iconName: "chat"
                        label: qsTr("Chats")
                        badgeCount: page.model.unreadChats
                        active: page.model.currentIndex === 0
                        onClicked: page.model.currentIndex = 0
                    }

                    TabBarItemView {
                        objectName: "tab1"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        iconName: "calendar"
                        label: qsTr("Events")
                        badgeCount: page.model.unreadEvents
                        active: page.model.currentIndex === 1
                        onClicked: page.model.currentIndex = 1
                    }

                    TabBarItemView {
                        objectName: "tab2"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        iconName: "mail"
                        label: qsTr("Messages")
                        badgeCount: page.model.unreadNotifications
                        active: page.model.currentIndex === 2
                        onClicked: page.model.currentIndex = 2
                    }

                    TabBarItemView {
                        objectName: "tab3"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        iconName: "gear"
                        label: qsTr("Settings")
                        badgeCount: 0
                        active: page.model.currentIndex === 3
                        onClicked: page.model.currentIndex = 3
                    }
                }
            }
        }
    }

    PaneDivider {
        id: divider

        visible: page.twoPanes
        x: tabsPane.width
        y: connectionBar.height
        height: page.height - y
        paneWidth: paneWidth
    }

    StackView {
        id: stack

        objectName: "pageStack"
        x: page.twoPanes ? divider.x + divider.width : 0
        y: connectionBar.height
        width: page.width - x
        height: page.height - y
        clip: page.twoPanes
        visible: page.twoPanes || depth > 1 || busy

        initialItem: NoChatSelectedView {
            shown: page.twoPanes
        }
    }

    NavigationShortcuts {}

    Component.onCompleted: Navigation.attach(stack, page.model, page)
    Component.onDestruction: Navigation.detach(stack)
}
