import QtQuick
import Tavuna

// The files of a message that are no pictures, one clickable line each ("📎 " and the name).
Column {
    id: root

    // Per file: name.
    property var files: []

    // The width the longest name needs. The lines' own widths follow the list's, which follows the
    // bubble's, so they cannot tell the bubble how wide to be.
    readonly property real neededWidth: {
        let widest = 0;
        for (let i = 0; i < lines.count; ++i) {
            const line = lines.itemAt(i);
            if (line)
                widest = Math.max(widest, line.implicitWidth);
        }
        return widest;
    }

    signal fileTapped(int index)

    Repeater {
        id: lines

        model: root.files

        delegate: StyledText {
            id: file

            required property var modelData
            required property int index
            // The repeater's items are children of the list.
            readonly property FileLinksView list: file.parent as FileLinksView

            width: Math.min(implicitWidth, file.list ? file.list.width : implicitWidth)
            height: Math.max(implicitHeight, Theme.scaled(28))
            textStyle: Theme.text.chatMessageLink
            text: file.modelData.name

            TapHandler {
                onTapped: {
                    if (file.list)
                        file.list.fileTapped(file.index);
                }
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
