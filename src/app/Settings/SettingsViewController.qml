import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tavuna

// The settings tab: one row per setting or action. Every change goes straight to the settings
// store; a change of theme or scaling rebuilds the whole application, this screen included.
Item {
    id: screen

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    SettingsRowsModel {
        id: rows

        onAboutDialogRequested: aboutDialog.open()
        onLogoutConfirmationRequested: {
            const dialog = AlertDialogManager.getAlertDialog(screen, qsTr("Log out of tavuna?"), "", {
                cancelButtonText: qsTr("Cancel"),
                okButtonFunction: () => {
                    rows.logOut();
                    dialog.close();
                }
            });
            dialog.objectName = "logoutConfirmation";
            dialog.open();
        }
    }

    ListView {
        id: list

        objectName: "settingsList"
        anchors.fill: parent
        clip: true
        model: rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: SettingsItemView {
            id: item

            required property int index
            required property string key
            required property string subtitle
            required property var values
            required property var valueTexts
            required title
            required settingType
            required switchValue
            required sliderPosition
            required selectedValue

            // The model is reached through the view: ids outside a delegate are not its business.
            readonly property var rowsModel: ListView.view ? ListView.view.model : null

            objectName: "settingsRow_" + key
            width: ListView.view ? ListView.view.width : 0
            subText: subtitle
            possibleValues: values
            textsByValue: valueTexts

            onSettingChanged: {
                if (settingType === "toggle")
                    item.rowsModel.toggle(index)
                else if (settingType === "slider")
                    item.rowsModel.sliderReleased(index)
            }
            onSliderMoved: position => item.rowsModel.sliderMoved(index, position)
            onValueSelected: value => item.rowsModel.select(index, value)

            // Only action rows react to a tap on the row; the others leave taps to their control.
            ItemDelegate {
                id: tap

                objectName: "settingsRowTap_" + item.key
                anchors.fill: parent
                visible: item.settingType === "action"
                focusPolicy: Qt.NoFocus
                onClicked: item.rowsModel.activate(item.index)
                // Only the ripple: the row below shows through.
                background: RowRippleBackground {
                    control: tap
                }
            }
        }
    }

    AboutDialog {
        id: aboutDialog

        objectName: "aboutDialog"

        version: "v" + rows.appVersion
    }
}
