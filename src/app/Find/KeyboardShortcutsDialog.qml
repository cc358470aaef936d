import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// Every key of the window and what it does, in two columns. Opened with Ctrl+/ or F1; Esc, Enter
// or the button closes it.
Dialog {
    id: dialog

    objectName: "keyboardShortcutsDialog"

    title: qsTr("Keyboard shortcuts")
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(Theme.scaled(560), parent.width - 2 * Theme.boxPadding.large) : Theme.scaled(560)
    height: parent ? Math.min(implicitHeight, parent.height - 2 * Theme.boxPadding.large) : implicitHeight

    background: PopupBackground {
        radius: 2
    }

    header: StyledText {
        text: dialog.title
        textStyle: Theme.text.listMain
        leftPadding: dialog.leftPadding
        rightPadding: dialog.rightPadding
        topPadding: dialog.topPadding
    }

    ListView {
        id: rows

        objectName: "keyboardShortcutsList"
        implicitHeight: contentHeight
        width: dialog.availableWidth
        height: dialog.availableHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        // Has the keys while the dialog is open: Enter closes it like its button, the arrows scroll.
        focus: true
        Keys.onReturnPressed: dialog.close()
        Keys.onEnterPressed: dialog.close()
        ScrollBar.vertical: ScrollBar {}
        model: KeyboardShortcutsModel {}

        delegate: Item {
            id: row

            required property string keys
            required property string action

            width: ListView.view.width
            height: Math.max(keysText.implicitHeight, actionText.implicitHeight) + Theme.boxPadding.small
            Accessible.role: Accessible.StaticText
            Accessible.name: row.keys + ": " + row.action

            StyledText {
                id: keysText

                objectName: "shortcutKeys"
                width: parent.width * 0.45
                textStyle: Theme.text.chatQuoteAuthor
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                maximumLineCount: 3
                text: row.keys
            }
            StyledText {
                id: actionText

                objectName: "shortcutAction"
                anchors.left: keysText.right
                anchors.leftMargin: Theme.boxPadding.medium
                anchors.right: parent.right
                textStyle: Theme.text.chatMessage
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                maximumLineCount: 8
                text: row.action
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft

        AlertDialogButton {
            objectName: "keyboardShortcutsClose"
            text: qsTr("Close")
            onClicked: dialog.close()
        }
    }
}
