import QtQuick
import Tavuna

// The people chosen for a group as chips that wrap onto as many lines as they need; each chip has
// a control that takes its person out again.
Flow {
    id: root

    property EntityListModel members

    signal removeRequested(double userId)

    spacing: Theme.boxPadding.small

    Repeater {
        model: root.members

        delegate: Rectangle {
            id: chip

            required property double entityId
            required property string mainText
            required property string thumbnailUrl
            required property string thumbnailText
            // The repeater's items are children of the flow.
            readonly property MemberChipsView flow: chip.parent as MemberChipsView
            readonly property real side: Theme.scaled(32)

            objectName: "memberChip"
            width: Math.min(content.implicitWidth, chip.flow ? chip.flow.width : content.implicitWidth)
            height: side
            radius: height / 2
            color: Theme.neutralFill
            border.color: Theme.rowSeparator

            Row {
                id: content

                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.boxPadding.small

                ListImageView {
                    width: chip.side
                    height: width
                    thumbnailUrl: chip.thumbnailUrl
                    thumbnailText: chip.thumbnailText
                    textStyle: Theme.text.listImageMedium
                }
                StyledText {
                    objectName: "memberChipName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Theme.scaled(200))
                    textStyle: Theme.text.chip
                    text: chip.mainText
                }
                Item {
                    objectName: "memberChipRemove"
                    width: chip.side
                    height: chip.side

                    IconView {
                        anchors.centerIn: parent
                        width: Theme.scaled(18)
                        height: width
                        name: "cancel"
                        color: Theme.text.listDate.color
                    }
                    TapHandler {
                        onTapped: {
                            if (chip.flow)
                                chip.flow.removeRequested(chip.entityId);
                        }
                    }
                }
            }
        }
    }
}
