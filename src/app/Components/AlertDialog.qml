import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavuna

// A modal message box: a title, a message whose links can be clicked, "OK" and optionally a
// second button that only closes. Made by AlertDialogManager.getAlertDialog; it destroys itself
// once closed, so every showing needs a new one.
Dialog {
    id: dialog

    background: PopupBackground {
        radius: 2
    }

    property string message
    // Empty: no second button.
    property string cancelButtonText
    // False when "OK" has a function of its own (connected to okPressed), which closes the dialog
    // itself if it should.
    property bool okCloses: true
    // A short line about what went wrong, under the message; empty: none.
    property string errorText
    // A question that may be left unanswered closes on a click beside it, like its second button.
    property bool closesOnOutsideClick: false

    signal okPressed

    function pressOk() {
        dialog.okPressed()
        if (dialog.okCloses)
            dialog.close()
    }

    anchors.centerIn: Overlay.overlay
    modal: true
    closePolicy: closesOnOutsideClick ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape
    // A popup takes the colours of its own style settings, so it follows the theme by itself.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    // As wide as a phone's dialog, narrower only on a narrow window; the message wraps inside.
    width: Math.min(Theme.scaled(400), Overlay.overlay ? Overlay.overlay.width - 2 * Theme.boxPadding.huge : Theme.scaled(400))
    onClosed: destroy()
    // Enter presses the focused button, so it accepts; Esc rejects through the close policy.
    onOpened: okButton.forceActiveFocus()

    header: StyledText {
        objectName: "alertTitle"
        text: dialog.title
        textStyle: Theme.text.listMain
        maximumLineCount: 3
        wrapMode: Text.Wrap
        // In line with the message below.
        leftPadding: dialog.leftPadding
        rightPadding: dialog.rightPadding
        topPadding: dialog.topPadding
    }

    contentItem: Column {
        spacing: Theme.textPadding.small

        Text {
            objectName: "alertMessage"
            width: dialog.availableWidth
            text: LinkifiedText.toRichText(dialog.message, Theme.text.chatMessageLink.color)
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            font: Theme.text.chatMessage.font
            color: Theme.text.chatMessage.color
            lineHeight: Theme.text.chatMessage.lineHeight
            onLinkActivated: link => LinkifiedText.openLink(link)

            HoverHandler {
                cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        StyledText {
            objectName: "alertError"
            visible: dialog.errorText !== ""
            width: dialog.availableWidth
            textStyle: Theme.text.loginError
            maximumLineCount: 2
            wrapMode: Text.Wrap
            text: dialog.errorText
        }
    }

    footer: RowLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
        }
        AlertDialogButton {
            id: okButton

            objectName: "alertButton0"
            // Whenever the dialog gets the focus (also back from a menu that closed under it).
            focus: true
            text: "OK"
            onClicked: dialog.pressOk()
        }
        AlertDialogButton {
            objectName: "alertButton1"
            visible: dialog.cancelButtonText !== ""
            text: dialog.cancelButtonText
            onClicked: dialog.close()
        }
    }
}
