import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The round floating action button of list screens.
Item {
    id: root

    property string icon
    // What the button does, for screen readers (it shows only an icon).
    property string name
    signal clicked

    readonly property real side: Theme.element.floatingActionButton

    implicitWidth: side
    implicitHeight: side
    width: side
    height: side

    RoundButton {
        id: button

        anchors.fill: parent
        background: RaisedButtonBackground {
            control: button
            cornerRadius: button.width / 2
        }
        padding: 0
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        Material.background: Theme.floatingButton
        Accessible.name: root.name
        onClicked: root.clicked()

        contentItem: Item {
            IconView {
                anchors.centerIn: parent
                width: Math.round(root.side / 2)
                height: width
                name: root.icon
                color: Theme.floatingButtonIcon
            }
        }
    }
}
