import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavuna

// The application's name, version, icon and legal notice.
Dialog {
    id: dialog

    background: PopupBackground {
        radius: 2
    }

    property string version

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    standardButtons: Dialog.Close
    padding: Theme.boxPadding.huge

    RowLayout {
        spacing: Theme.boxPadding.huge

        Image {
            objectName: "aboutIcon"
            Layout.alignment: Qt.AlignTop
            source: "qrc:/Tavuna/lib/Resources/app_icon_128.png"
            sourceSize.width: Theme.scaled(64)
            sourceSize.height: Theme.scaled(64)
            Layout.preferredWidth: Theme.scaled(64)
            Layout.preferredHeight: Theme.scaled(64)
            fillMode: Image.PreserveAspectFit
        }

        ColumnLayout {
            spacing: Theme.textPadding.small

            StyledText {
                objectName: "aboutName"
                text: "tavuna"
                textStyle: Theme.text.appBarLarge
                color: Theme.text.listMain.color
            }
            StyledText {
                objectName: "aboutVersion"
                text: dialog.version
                textStyle: Theme.text.listSub
            }
            StyledText {
                objectName: "aboutLegal"
                Layout.topMargin: Theme.textPadding.medium
                text: qsTr("© 2026 The tavuna developers")
                textStyle: Theme.text.listSub
            }
        }
    }
}
