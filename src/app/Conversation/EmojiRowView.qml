import QtQuick
import Tavuna

// Seven emoji side by side, each taking an equal share of the width; a tap chooses one.
Row {
    id: row

    readonly property var emoji: ["👍", "👎", "😂", "😲", "🙏", "🎉", "🙈"]

    signal chosen(string emoji)

    Repeater {
        model: row.emoji

        delegate: IconButton {
            id: button

            required property string modelData
            // The repeater's buttons are children of the row.
            readonly property EmojiRowView owner: button.parent as EmojiRowView

            objectName: "emoji" + button.modelData
            width: button.owner ? Math.max(Theme.scaled(16), button.owner.width / 7) : Theme.scaled(16)
            height: Theme.scaled(48)
            padding: 0
            text: button.modelData
            font.pixelSize: Theme.scaled(20)
            onClicked: {
                if (button.owner)
                    button.owner.chosen(button.modelData);
            }
        }
    }
}
