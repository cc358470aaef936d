import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// The quick switcher: a field and the chats whose names hold the typed letters, most recent first.
// ↑/↓ choose a chat, Enter opens it, Esc closes. The chats are read from the store each time it
// opens, so it always shows what the chat list shows.
Popup {
    id: popup

    objectName: "quickSwitcher"

    readonly property real rowHeight: Theme.element.listItemRow - Theme.scaled(16)

    // Opens the chosen chat and closes.
    function openChosen() {
        const chatId = switcherModel.chatIdAt(results.currentIndex);
        if (chatId === 0)
            return;
        popup.close();
        Navigation.openChat(chatId);
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round(parent.height / 8) : 0
    width: parent ? Math.min(Theme.scaled(520), parent.width - 2 * Theme.boxPadding.large) : Theme.scaled(520)
    padding: Theme.boxPadding.medium

    background: PopupBackground {}

    onAboutToShow: {
        switcherModel.reload();
        field.text = "";
        results.currentIndex = switcherModel.count > 0 ? 0 : -1;
    }

    QuickSwitcherModel {
        id: switcherModel

        query: field.text
        // A new query starts at its best match.
        onQueryChanged: results.currentIndex = count > 0 ? 0 : -1
    }

    // Any page change (a row clicked, Enter) closes the switcher.
    Connections {
        target: Navigation.stack
        function onCurrentItemChanged() {
            popup.close();
        }
    }

    Column {
        width: popup.availableWidth
        spacing: Theme.boxPadding.small

        SearchFieldView {
            id: field

            objectName: "quickSwitcherField"
            // Takes the keys as soon as the popup opens, before its opening animation ends: the
            // letters typed right after Ctrl+K belong here.
            focus: true
            width: parent.width
            placeholderText: qsTr("Go to chat")
            Accessible.name: qsTr("Go to chat")

            Keys.onUpPressed: results.decrementCurrentIndex()
            Keys.onDownPressed: results.incrementCurrentIndex()
            Keys.onReturnPressed: popup.openChosen()
            Keys.onEnterPressed: popup.openChosen()
        }

        ListView {
            id: results

            objectName: "quickSwitcherList"
            width: parent.width
            height: Math.min(count, 8) * popup.rowHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            // Every letter resets the rows: the delegates are kept and filled anew instead of rebuilt.
            reuseItems: true
            model: switcherModel
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row

                required property int index
                required property double chatId
                required property string name
                required property string thumbnailUrl
                required property string thumbnailText
                required property string badgeText
                required property bool hasBadge

                width: ListView.view.width
                height: Theme.element.listItemRow - Theme.scaled(16)
                highlighted: ListView.isCurrentItem
                focusPolicy: Qt.NoFocus
                Accessible.name: row.name
                onClicked: Navigation.openChat(row.chatId)

                contentItem: Item {}

                Item {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.boxPadding.small
                    anchors.rightMargin: Theme.boxPadding.small

                    ListImageView {
                        id: picture

                        anchors.verticalCenter: parent.verticalCenter
                        width: row.height - 2 * Theme.boxPadding.small
                        height: width
                        thumbnailUrl: row.thumbnailUrl
                        thumbnailText: row.thumbnailText
                        textStyle: Theme.text.listImageSmall
                    }
                    StyledText {
                        anchors.left: picture.right
                        anchors.leftMargin: Theme.boxPadding.medium
                        anchors.right: badge.left
                        anchors.rightMargin: Theme.boxPadding.small
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: Theme.text.listMain
                        text: row.name
                    }
                    Rectangle {
                        id: badge

                        visible: row.hasBadge
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(height, badgeLabel.implicitWidth + Theme.boxPadding.small * 2)
                        height: Theme.element.listBadge
                        radius: height / 2
                        color: Theme.badge

                        StyledText {
                            id: badgeLabel

                            anchors.centerIn: parent
                            textStyle: Theme.text.listBadge
                            text: row.badgeText
                        }
                    }
                }
            }
        }

        StyledText {
            objectName: "quickSwitcherEmpty"
            visible: switcherModel.count === 0
            width: parent.width
            textStyle: Theme.text.listSub
            text: qsTr("No matching chat")
        }
    }
}
