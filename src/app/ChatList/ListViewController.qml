import QtQuick
import QtQuick.Controls
import Tavuna

// The list behind the chat, event and notification tabs: rows drawn lazily, tap feedback, a refresh
// in place when the store announces new data, and the next page when the user scrolls near the end.
Item {
    id: root

    // Which store the rows come from (EntityListModel.Chats, .Events or .Notifications).
    property alias kind: storeModel.kind
    // What a screen reader calls the list.
    property string spokenName: kind === EntityListModel.Chats ? qsTr("Chats") : kind === EntityListModel.Events ? qsTr("Events") : qsTr("Messages")
    // Only the store's rows whose names hold these letters; empty: all.
    property alias filterText: storeModel.filterText
    // The rows shown: the store's, unless a screen brings its own model.
    property EntityListModel model: storeModel
    readonly property alias listView: list

    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight

    EntityListModel {
        id: storeModel
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    ListView {
        id: list

        property real keptContentY: 0

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            Accessible.name: qsTr("Scroll %1").arg(root.spokenName)
        }

        model: root.model
        // Tab reaches the list as one stop; the arrows choose a row and Enter or Space opens it.
        activeFocusOnTab: true
        Keys.onPressed: event => {
            const opens = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space;
            if (opens && list.currentItem) {
                list.currentItem.clicked();
                event.accepted = true;
            }
        }
        Accessible.role: Accessible.List
        Accessible.name: root.spokenName

        delegate: ItemDelegate {
            id: entry

            required property int index
            required property double entityId
            required property string mainText
            required property string dateText
            required property string subText
            required property bool subTextSpecial
            required property string untilText
            required property string badgeText
            required property bool hasBadge
            required property bool badgeUnimportant
            required property bool muted
            required property string thumbnailUrl
            required property string thumbnailText
            required property bool isAction
            required property string actionIcon
            required property bool isUser
            readonly property bool opensChat: (entry.ListView.view.model as EntityListModel).kind === EntityListModel.Chats
            // The chat open beside the list is marked in it.
            readonly property bool isOpen: entry.opensChat && Navigation.twoPanes && Navigation.shownChatId === entry.entityId

            width: ListView.view.width
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.ListItem
            Accessible.name: SpokenText.join([entry.mainText, entry.subText, entry.dateText, entry.hasBadge ? qsTr("%1 unread").arg(entry.badgeText) : ""])
            padding: 0
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            implicitHeight: entry.isAction ? actionRow.implicitHeight : itemRow.implicitHeight
            // A chat opens above the list; the other rows open their page in the browser.
            onClicked: {
                if (entry.opensChat)
                    Navigation.openChat(entry.entityId);
                else
                    entry.ListView.view.model.activate(entry.index);
            }

            background: RowRippleBackground {
                control: entry
            }

            // The rows are drawn above the ripple of the background; the label a delegate has
            // by default is not used. An action row is rare (the user lists of other screens), so
            // its view is made only for such a row: the first screenful of chats is built sooner.
            contentItem: Item {
            }

            Rectangle {
                objectName: "openChatMark"
                anchors.fill: parent
                visible: entry.isOpen
                color: Theme.primary
                opacity: 0.14
            }
            ListItemView {
                id: itemRow
                anchors.fill: parent
                visible: !entry.isAction
                backgroundColor: "transparent"
                mainText: entry.mainText
                dateText: entry.dateText
                subText: entry.subText
                subTextSpecial: entry.subTextSpecial
                untilText: entry.untilText
                badgeText: entry.badgeText
                hasBadge: entry.hasBadge
                badgeUnimportant: entry.badgeUnimportant
                muted: entry.muted
                thumbnailUrl: entry.isAction ? "" : entry.thumbnailUrl
                thumbnailText: entry.thumbnailText
                isUser: entry.isUser
            }
            Loader {
                id: actionRow
                anchors.fill: parent
                active: entry.isAction
                sourceComponent: ListActionView {
                }
                onLoaded: {
                    const action = item as ListActionView;
                    action.mainText = Qt.binding(() => entry.mainText);
                    action.icon = Qt.binding(() => entry.actionIcon);
                }
            }
        }

        // The remaining scroll distance, in logical pixels.
        onContentYChanged: root.model.scrolled(originY + contentHeight - height - contentY)

        // A reordered store resets the model; the reader stays where they were.
        Connections {
            target: root.model
            function onModelAboutToBeReset() {
                list.keptContentY = list.contentY;
            }
            function onModelReset() {
                list.contentY = Math.max(list.originY, Math.min(list.keptContentY, list.originY + list.contentHeight - list.height));
            }
        }
    }
}
