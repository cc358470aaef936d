import QtQuick
import QtQuick.Controls
import Tavuna

// The one ring that shows which control holds the keyboard's focus: it moves into that control (for
// a list, into its current row) and covers its edge, in the primary colour with a thin line of the
// page colour inside, so that it stands out on bars, bubbles and pages in both themes. Shown only
// while the keyboard is in use and only on what Tab can reach.
Rectangle {
    id: ring

    required property Item focusItem

    // The stop of Tab that holds the focus: the item itself, or the list whose row has it.
    function targetOf(item) {
        if (!KeyboardFocus.inUse)
            return null;
        while (item && !item.activeFocusOnTab)
            item = item.parent;
        if (!item || !item.visible)
            return null;
        // A list whose rows are chosen with the arrows rings its current row.
        if (item instanceof ListView && item.keyNavigationEnabled)
            return item.currentItem;
        return item;
    }

    readonly property Item target: targetOf(focusItem)

    objectName: "focusRing"
    parent: target
    visible: target !== null
    anchors.fill: parent
    z: 10000
    color: "transparent"
    // Round around a round button (the send button), else slightly rounded.
    readonly property RoundButton roundTarget: target as RoundButton
    radius: roundTarget ? roundTarget.radius : Theme.scaled(4)
    border.width: Theme.scaled(2)
    border.color: Theme.primary

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.border.width
        color: "transparent"
        radius: Math.max(0, ring.radius - ring.border.width)
        border.width: 1
        border.color: Theme.pageBackground
    }
}
