import QtQuick
import Tavuna

// The app bar of a page pushed above the tabs: a back button and the page's title.
AppBarView {
    id: header

    property alias title: titleText.text
    default property alias leading: leadingRow.data

    signal backRequested

    // The title lines up with the text of the list rows below: the leading slot (56 wide) plus the
    // part of a row's height beyond the bar's, and never over the back button.
    readonly property real titleStart: 56 + Math.max(0, Theme.element.listItemRow - Theme.scaled(56))

    Row {
        id: leadingControls

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: Theme.boxPadding.small
        spacing: Theme.boxPadding.medium

        IconButton {
            objectName: "backButton"
            Accessible.name: qsTr("Back")
            anchors.verticalCenter: parent.verticalCenter
            onClicked: header.backRequested()

            IconView {
                anchors.centerIn: parent
                width: Theme.scaled(24)
                height: width
                name: "back"
                color: Theme.appBarForeground
            }
        }

        Row {
            id: leadingRow

            anchors.verticalCenter: parent.verticalCenter
        }
    }

    StyledText {
        id: titleText

        objectName: "pageTitle"
        anchors.verticalCenter: parent.verticalCenter
        x: Math.max(header.titleStart - header.leftPadding, leadingControls.x + leadingControls.width + Theme.boxPadding.medium)
        width: header.availableWidth - x - Theme.boxPadding.medium
        textStyle: Theme.text.appBar
    }
}
