import QtQuick
import Tavuna

// The quoted message inside a bubble, with its author, behind a thin bar. A long quote is cut
// until it is tapped; another tap cuts it again.
Item {
    id: root

    property string fullText
    property string shortText
    property bool expanded: false

    implicitWidth: bar.width + Theme.boxPadding.small + quote.implicitWidth
    implicitHeight: quote.implicitHeight

    Rectangle {
        id: bar

        width: 2
        height: parent.height
        color: Theme.quoteBar
    }

    Text {
        id: quote

        x: bar.width + Theme.boxPadding.small
        width: root.width - x
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        text: root.expanded ? root.fullText : root.shortText
    }

    TapHandler {
        onTapped: root.expanded = !root.expanded
    }
}
