import QtQuick
import Tavuna

// A synthetic action row, such as starting a new group: an icon in a round field and a label.
Item {
    id: root

    property string mainText
    property string icon

    // Fixed offsets of the layout in logical pixels, not scaled with the theme.
    readonly property int rowReduction: 12
    readonly property int labelOffset: 1

    readonly property real rowHeight: Theme.element.listItemRow - rowReduction
    readonly property real circleSide: rowHeight - 2 * Theme.boxPadding.medium - 1

    implicitHeight: rowHeight
    implicitWidth: rowHeight * 5
    height: rowHeight

    Rectangle {
        id: circle
        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.verticalCenter: parent.verticalCenter
        width: root.circleSide
        height: root.circleSide
        radius: width / 2
        color: Theme.neutralFill

        IconView {
            anchors.centerIn: parent
            width: Math.round(parent.width / 2)
            height: width
            name: root.icon
            color: Theme.text.listMain.color
        }
    }

    StyledText {
        anchors.left: circle.right
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: parent.right
        anchors.rightMargin: Theme.boxPadding.medium
        anchors.top: parent.top
        anchors.topMargin: Theme.boxPadding.small
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.boxPadding.small + root.labelOffset
        textStyle: Theme.text.listMain
        text: root.mainText
    }
}
