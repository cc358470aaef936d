import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavuna

// A text button of an alert dialog.
Button {
    id: button

    Layout.rightMargin: Theme.boxPadding.medium
    Layout.bottomMargin: Theme.boxPadding.small
    flat: true
    contentItem: StyledText {
        text: button.text
        textStyle: Theme.text.alertButton
        color: Theme.dialogButton
        horizontalAlignment: Text.AlignHCenter
    }
}
