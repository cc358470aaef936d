import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The app bar of a page pushed above the tabs: a back button and the page's title.
AppBarView {
    id: header

    property alias title: titleText.text
    default property alias leading: leadingRow.data

    signal backRequested

    Row {
        anchors.fill: parent
        anchors.leftMargin: Theme.boxPadding.small
        spacing: Theme.boxPadding.medium

        ToolButton {
            objectName: "backButton"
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

        StyledText {
            id: titleText

            anchors.verticalCenter: parent.verticalCenter
            width: header.width - x - Theme.boxPadding.medium
            textStyle: Theme.text.appBar
        }
    }
}
