import QtQuick
import QtQuick.Controls
import Tavuna

// One item of the main window's tab bar: icon with its unread badge, and the label below.
Item {
    id: item

    property string iconName
    property string label
    property int badgeCount: 0
    property bool active: false

    readonly property color itemColor: active ? Theme.tabBarActiveItem : Theme.tabBarInactiveItem

    signal clicked

    // A tab button for its role (a reader announces a tab and whether it is the current one); the
    // icon and the label are drawn above it.
    TabButton {
        id: button

        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        checkable: false
        checked: item.active
        contentItem: Item {
        }
        Accessible.name: item.badgeCount >= 1 ? qsTr("%1, %2 unread").arg(item.label).arg(item.badgeCount) : item.label
        onClicked: item.clicked()
        background: PressVeil {
            control: button
        }
    }

    IconView {
        id: icon

        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        width: Theme.scaled(24)
        height: width
        name: item.iconName
        color: item.itemColor
    }

    Rectangle {
        objectName: "tabBadge"
        visible: item.badgeCount >= 1
        x: icon.x + icon.width - width / 3
        y: icon.y - height / 3
        width: Math.max(height, badgeText.implicitWidth + Theme.textPadding.small)
        height: Theme.element.listBadge * 0.8
        radius: height / 2
        color: Theme.badge

        StyledText {
            id: badgeText

            objectName: "tabBadgeText"
            anchors.centerIn: parent
            text: item.badgeCount
            textStyle: Theme.text.listBadge
        }
    }

    Text {
        y: icon.y + icon.height
        anchors.horizontalCenter: parent.horizontalCenter
        text: item.label
        color: item.itemColor
        font.pixelSize: Theme.scaled(11)
        textFormat: Text.PlainText
    }
}
