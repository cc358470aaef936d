import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuna

// A continuous slider whose handle is placed by its owner (`chosenPosition`) and which reports every
// movement and the end of a drag. The dark theme brings its own track and thumb colours; an invalid
// colour keeps Material's.
Slider {
    id: control

    property real chosenPosition: 0

    signal movedTo(real position)
    signal letGo

    value: chosenPosition
    stepSize: 0
    snapMode: Slider.NoSnap
    onMoved: control.movedTo(value)
    onPressedChanged: {
        if (pressed)
            return
        control.letGo()
        // Back onto the position the owner chose, which also ends the drag's own value.
        value = Qt.binding(() => control.chosenPosition)
    }

    readonly property color activeTrack: Theme.sliderActiveTrack.valid ? Theme.sliderActiveTrack : Material.accentColor
    readonly property color inactiveTrack: Theme.sliderInactiveTrack.valid
        ? Theme.sliderInactiveTrack : Qt.rgba(Material.accentColor.r, Material.accentColor.g, Material.accentColor.b, 0.33)
    readonly property color thumb: Theme.sliderThumb.valid ? Theme.sliderThumb : Material.accentColor

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: Theme.scaled(200)
        implicitHeight: Theme.scaled(48)
        width: control.availableWidth
        height: Theme.scaled(4)
        color: control.inactiveTrack

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            color: control.activeTrack
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: Theme.scaled(control.pressed ? 20 : 14)
        implicitHeight: implicitWidth
        radius: width / 2
        color: control.thumb
    }
}
