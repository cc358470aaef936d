import QtQuick
import Tavuna

// The round picture of an entity: its downloaded thumbnail, or up to two initials on a colour chosen
// from the name while there is none (or it cannot be read).
Item {
    id: root

    property string thumbnailUrl
    property string thumbnailText
    property ThemeTextStyle textStyle: Theme.text.listImage

    ListImageSource {
        id: imageSource
        thumbnailUrl: root.thumbnailUrl
        thumbnailText: root.thumbnailText
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.listImageColor(root.thumbnailText)
        visible: !picture.ready

        StyledText {
            anchors.fill: parent
            textStyle: root.textStyle
            text: imageSource.initials
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
            clip: true
        }
    }

    RoundImageView {
        id: picture
        anchors.fill: parent
        source: imageSource.source
        visible: ready
        onUnreadable: imageSource.markUnreadable()
    }
}
