import QtQuick
import QtQuick.Layouts
import Tavuna

// One entity as a list row: its picture, the main line with a date, and the sub line with extras and
// an unread badge. The values come from the list model's roles; the row itself does not react to taps.
Rectangle {
    id: root

    property string mainText
    property string dateText
    property string subText
    property bool subTextSpecial: false
    property string untilText
    property string badgeText
    property bool hasBadge: false
    property bool badgeUnimportant: false
    property bool muted: false
    property string thumbnailUrl
    property string thumbnailText
    // User rows are lower and tighter.
    property bool isUser: false
    // A list that draws tap feedback under the rows makes them see-through.
    property color backgroundColor: Theme.pageBackground

    // Fixed offsets of the layout in logical pixels, not scaled with the theme.
    readonly property int userRowReduction: 12
    readonly property int separatorWidth: 1
    readonly property int subLineOffset: 1

    readonly property real rowHeight: Theme.element.listItemRow - (isUser ? userRowReduction : 0)
    readonly property real horizontalPadding: Theme.boxPadding.medium
    readonly property real verticalPadding: isUser ? Theme.boxPadding.small : Theme.boxPadding.medium

    implicitHeight: rowHeight
    implicitWidth: rowHeight * 5
    height: rowHeight
    color: backgroundColor

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.separatorWidth
        color: Theme.rowSeparator
    }

    ListImageView {
        id: image
        anchors.left: parent.left
        anchors.leftMargin: root.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        width: root.rowHeight - 2 * Theme.boxPadding.medium - root.separatorWidth
        height: width
        thumbnailUrl: root.thumbnailUrl
        thumbnailText: root.thumbnailText
        textStyle: Theme.text.listImage
    }

    ColumnLayout {
        anchors.left: image.right
        anchors.leftMargin: Theme.boxPadding.medium
        anchors.right: parent.right
        anchors.rightMargin: root.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.isUser ? Theme.boxPadding.tiny : Theme.boxPadding.small

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.textPadding.medium

            StyledText {
                objectName: "mainText"
                Layout.fillWidth: true
                textStyle: Theme.text.listMain
                text: root.mainText
            }
            StyledText {
                objectName: "dateText"
                textStyle: Theme.text.listDate
                text: root.dateText
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.element.listBadge
            Layout.topMargin: root.subLineOffset
            spacing: 0

            StyledText {
                objectName: "subText"
                Layout.fillWidth: true
                Layout.fillHeight: true
                textStyle: root.subTextSpecial ? Theme.text.listSubSpecialAction : Theme.text.listSub
                text: root.subText
            }
            StyledText {
                objectName: "untilText"
                visible: root.untilText.length > 0
                Layout.leftMargin: Theme.textPadding.medium
                Layout.fillHeight: true
                textStyle: Theme.text.listDate
                text: root.untilText
            }
            IconView {
                objectName: "mutedIcon"
                visible: root.muted
                Layout.leftMargin: Theme.textPadding.small
                Layout.preferredWidth: Theme.element.listBadgeUnimportant - 2
                Layout.preferredHeight: Theme.element.listBadgeUnimportant - 2
                name: "bellSlash"
                color: Theme.text.listSub.color
            }
            Rectangle {
                objectName: "badge"
                visible: root.hasBadge
                Layout.leftMargin: Theme.textPadding.small
                Layout.preferredWidth: Theme.element.listBadge
                Layout.preferredHeight: Theme.element.listBadge
                radius: width / 2
                color: root.badgeUnimportant ? Theme.unimportantBadge : Theme.badge
                clip: true

                StyledText {
                    anchors.fill: parent
                    textStyle: Theme.text.listBadge
                    text: root.badgeText
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideNone
                }
            }
        }
    }
}
