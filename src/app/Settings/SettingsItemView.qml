import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Tavuna

// One row of the settings screen: the title (and for sliders a sub text) at the left, the control of
// its kind at the right. The row holds no state of its own: it shows what it is given and reports
// what the user did; the screen writes the setting and hands in the new values.
Rectangle {
    id: row

    property string title
    // "action", "toggle", "slider" or "select".
    property string settingType: "action"
    property string subText
    property bool switchValue: false
    property real sliderPosition: 0
    // Slider rows use only the number of values; drop-downs show one entry per value, in order.
    property var possibleValues: []
    // Value to display text for drop-downs; a value without a text is shown as it is.
    property var textsByValue: ({})
    property string selectedValue

    // The switch was turned, a slider let go or a drop-down entry chosen.
    signal settingChanged
    signal sliderMoved(real position)
    signal valueSelected(string value)

    implicitHeight: settingType === "slider" ? Theme.element.largeSettingsRow : Theme.element.settingsRow
    color: Theme.pageBackground

    function displayText(value: string): string {
        const text = row.textsByValue ? row.textsByValue[value] : undefined
        return text === undefined || text === null ? value : text
    }

    FontMetrics {
        id: settingFont

        font: Theme.text.listSetting.font
    }

    function widestEntry(): real {
        let widest = 0
        for (const value of row.possibleValues)
            widest = Math.max(widest, settingFont.advanceWidth(row.displayText(value)))
        return widest
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.rowSeparator
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: Theme.boxPadding.medium
        spacing: Theme.boxPadding.medium

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: Theme.boxPadding.small

            StyledText {
                objectName: "settingTitle"
                Layout.fillWidth: true
                text: row.title
                textStyle: Theme.text.listMain
                elide: Text.ElideNone
                clip: true
            }
            StyledText {
                objectName: "settingSubText"
                Layout.fillWidth: true
                visible: row.settingType === "slider"
                text: row.subText
                textStyle: Theme.text.listSub
            }
        }

        Switch {
            id: toggleControl

            objectName: "settingSwitch"
            // The row's title names the control that sets it.
            Accessible.name: row.title
            visible: row.settingType === "toggle"
            checked: row.switchValue
            padding: 0
            onToggled: row.settingChanged()

            // Material's indicator, with the dark theme's own thumb colours where it has them.
            indicator: SwitchIndicator {
                // Flat with a rim instead of raised: the raised handle needs shaders the software
                // renderer does not draw.
                Material.elevation: 0
                handle.border.width: 1
                handle.border.color: Qt.rgba(0, 0, 0, 0.15)
                x: toggleControl.leftPadding + (toggleControl.availableWidth - width) / 2
                y: toggleControl.topPadding + (toggleControl.availableHeight - height) / 2
                control: toggleControl
                handle.color: !toggleControl.enabled ? toggleControl.Material.switchDisabledHandleColor
                    : toggleControl.checked
                        ? (Theme.switchThumbOn.valid ? Theme.switchThumbOn : toggleControl.Material.switchCheckedHandleColor)
                        : (Theme.switchThumbOff.valid ? Theme.switchThumbOff : toggleControl.Material.switchUncheckedHandleColor)

                // Drawn in place, as PressVeil explains.
                Rectangle {
                    // Centred on the handle, which Material places like this.
                    x: Math.max(0, Math.min(parent.width - 20, toggleControl.visualPosition * parent.width - 10)) + 10 - width / 2
                    y: (parent.height - height) / 2
                    width: Theme.scaled(28)
                    height: Theme.scaled(28)
                    radius: width / 2
                    visible: toggleControl.enabled && (toggleControl.down || toggleControl.visualFocus || toggleControl.hovered)
                    color: toggleControl.checked ? toggleControl.Material.highlightedRippleColor : toggleControl.Material.rippleColor
                }
            }
        }

        SettingsSlider {
            objectName: "settingSlider"
            Accessible.name: row.title
            visible: row.settingType === "slider"
            Layout.fillWidth: true
            Layout.maximumWidth: row.width / 2
            from: 0
            to: Math.max(0, row.possibleValues.length - 1)
            chosenPosition: row.sliderPosition
            onMovedTo: position => row.sliderMoved(position)
            onLetGo: row.settingChanged()
        }

        ComboBox {
            id: selectControl

            objectName: "settingSelect"
            Accessible.name: row.title
            visible: row.settingType === "select"
            Layout.rightMargin: Theme.boxPadding.medium
            // Wide enough for the longest entry, so the chosen one is never cut short.
            Layout.preferredWidth: Math.ceil(row.widestEntry()) + leftPadding + rightPadding + Theme.textPadding.small
            // Within the row's padding like the other controls, without Material's raised box.
            Layout.fillHeight: true
            topInset: 0
            bottomInset: 0
            flat: true
            background: PressVeil {
                control: selectControl
                implicitWidth: 120
                implicitHeight: selectControl.Material.buttonHeight
            }
            popup.background: PopupBackground {
                radius: 2
            }
            font: Theme.text.listSetting.font
            model: row.possibleValues.map(value => ({ value: value, text: row.displayText(value) }))
            textRole: "text"
            valueRole: "value"
            currentIndex: row.possibleValues.indexOf(row.selectedValue)
            onActivated: index => {
                row.valueSelected(row.possibleValues[index])
                row.settingChanged()
            }
            contentItem: StyledText {
                leftPadding: Theme.textPadding.small
                text: selectControl.displayText
                textStyle: Theme.text.listSetting
            }
            delegate: MenuItem {
                id: entry

                required property var modelData

                width: ListView.view ? ListView.view.width : implicitWidth
                // The open list follows the highlighted entry.
                highlighted: ListView.isCurrentItem
                contentItem: StyledText {
                    text: entry.modelData.text
                    textStyle: Theme.text.listSetting
                }
            }
        }
    }
}
