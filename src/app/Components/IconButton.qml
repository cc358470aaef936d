import QtQuick.Controls
import Tavuna

// An icon button of a bar or strip: the toolkit's tool button with its press feedback drawn in
// place (PressVeil says why).
ToolButton {
    id: button

    background: PressVeil {
        control: button
        round: true
    }
}
