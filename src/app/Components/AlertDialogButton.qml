import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavuna

// A text button of an alert dialog.
Button {
    id: button

    Layout.rightMargin: Theme.boxPadding.medium
    Layout.bottomMargin: Theme.boxPadding.small
    flat: true
    background: PressVeil {
        control: button
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight
    }
    contentItem: StyledText {
        text: button.text
        textStyle: Theme.text.alertButton
        color: Theme.dialogButton
        horizontalAlignment: Text.AlignHCenter
    }
}
