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

    // Made only while there is no picture to show: most rows of a list have one. Bound once the
    // view is complete, when a picture already in the cache is known; before that every row would
    // make its initials only to drop them. The component is built in this file's scope.
    Loader {
        id: initials

        anchors.fill: parent
        active: false
        sourceComponent: Rectangle {
            radius: width / 2
            color: Theme.listImageColor(root.thumbnailText) // qmllint disable unqualified

            StyledText {
                anchors.fill: parent
                textStyle: root.textStyle // qmllint disable unqualified
                text: imageSource.initials // qmllint disable unqualified
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideNone
                clip: true
            }
        }
    }

    RoundImageView {
        id: picture
        anchors.fill: parent
        source: imageSource.source
        visible: ready
        onUnreadable: imageSource.markUnreadable()
    }

    Component.onCompleted: initials.active = Qt.binding(() => !picture.ready)
}
