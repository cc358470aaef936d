import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
            // Logging out deletes the account's files, the outbox with them.
            const unsent = rows.unsentMessageCount();
            const warning = unsent > 0 ? qsTr("Messages not sent yet: %1. Logging out now loses them.").arg(unsent) : "";
            const dialog = AlertDialogManager.getAlertDialog(screen, qsTr("Log out of tavuna?"), warning, {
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

        // The row the user changed last; -1 before any change.
        property int lastChangedRow: -1
        // Until the kept position is applied, the first layout's scrolling must not replace it.
        property bool positionRestored: false

        // The changed row when it is in view, else the first row in view, and its distance from
        // the window's top edge (the app bar above grows with the scaling), for the screen that
        // replaces this one.
        function keepPosition() {
            let row = list.lastChangedRow;
            let item = row >= 0 ? list.itemAtIndex(row) : null;
            if (!item || item.y + item.height < list.contentY || item.y > list.contentY + list.height) {
                row = list.indexAt(0, list.contentY);
                item = row >= 0 ? list.itemAtIndex(row) : null;
            }
            if (item)
                rows.keepPosition(row, list.mapToItem(null, 0, item.y - list.contentY).y);
        }

        function restorePosition() {
            const kept = rows.takeKeptPosition();
            list.positionRestored = true;
            if (!kept)
                return;
            list.positionViewAtIndex(kept.row, ListView.Beginning);
            const item = list.itemAtIndex(kept.row);
            if (!item)
                return;
            const highest = list.originY + Math.max(0, list.contentHeight - list.height);
            const listTop = list.mapToItem(null, 0, 0).y;
            list.contentY = Math.max(list.originY, Math.min(highest, listTop + item.y - kept.offset));
            list.keepPosition();
        }

        // Kept all along: the rebuild replaces this screen at once, without a last word.
        onContentYChanged: {
            if (positionRestored)
                keepPosition();
        }
        onLastChangedRowChanged: {
            if (positionRestored)
                keepPosition();
        }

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
                if (item.ListView.view)
                    item.ListView.view.lastChangedRow = index;
                if (settingType === "toggle")
                    item.rowsModel.toggle(index)
                else if (settingType === "slider")
                    item.rowsModel.sliderReleased(index)
            }
            onSliderMoved: position => {
                if (item.ListView.view)
                    item.ListView.view.lastChangedRow = index;
                item.rowsModel.sliderMoved(index, position);
            }
            onValueSelected: value => {
                if (item.ListView.view)
                    item.ListView.view.lastChangedRow = index;
                item.rowsModel.select(index, value);
            }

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

    // Built anew after a theme or scaling change: open where the screen before this one was, once
    // the list has laid out its rows.
    Timer {
        interval: 0
        running: true
        onTriggered: list.restorePosition()
    }

    AboutDialog {
        id: aboutDialog

        objectName: "aboutDialog"

        version: "v" + rows.appVersion
    }
}
