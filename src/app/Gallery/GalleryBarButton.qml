import QtQuick
import QtQuick.Controls
import Tavuna

// An icon button of the gallery's app bar, with its tool tip while the pointer rests on it.
IconButton {
    id: button

    property string iconName
    property string toolTip

    anchors.verticalCenter: parent.verticalCenter
    // The tool tip says what the icon means; so does the name a screen reader gives it.
    Accessible.name: toolTip
    ToolTip.visible: toolTip.length > 0 && hovered
    ToolTip.text: toolTip
    ToolTip.delay: 500

    IconView {
        anchors.centerIn: parent
        width: Theme.scaled(24)
        height: width
        name: button.iconName
        color: Theme.text.imageAppBar.color
    }
}
