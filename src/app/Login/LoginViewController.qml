import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavuna

// The sign-in form. The window shows it instead of the tabs while no password is stored.
Rectangle {
    id: login

    readonly property color fieldText: Theme.text.loginLabel.color

    function submit() {
        controller.login(userField.text, passwordField.text);
    }

    objectName: "loginView"
    color: Theme.barColor
    Material.theme: Material.Dark
    Material.foreground: fieldText

    LoginController {
        id: controller
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.boxPadding.huge
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form

            x: Theme.boxPadding.huge
            y: Theme.boxPadding.huge
            width: login.width - 2 * Theme.boxPadding.huge
            spacing: 0

            Item {
                implicitHeight: Theme.textPadding.huge
            }

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 200
                Layout.preferredHeight: 200 * sourceSize.height / Math.max(1, sourceSize.width)
                source: "qrc:/Tavuna/lib/Resources/logo_login.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
            }

            Item {
                implicitHeight: Theme.textPadding.huge
            }

            StyledText {
                text: qsTr("Email")
                textStyle: Theme.text.loginLabel
            }

            Item {
                implicitHeight: Theme.textPadding.small
            }

            LoginField {
                id: userField

                objectName: "userField"
                Accessible.name: qsTr("Email")
                Layout.fillWidth: true
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhEmailCharacters
                focus: true
                onAccepted: passwordField.forceActiveFocus()
            }

            Item {
                implicitHeight: Theme.textPadding.medium
            }

            StyledText {
                text: qsTr("Password")
                textStyle: Theme.text.loginLabel
            }

            Item {
                implicitHeight: Theme.textPadding.small
            }

            LoginField {
                id: passwordField

                objectName: "passwordField"
                Accessible.name: qsTr("Password")
                Layout.fillWidth: true
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                onAccepted: login.submit()
            }

            StyledText {
                objectName: "loginError"
                visible: controller.loginFailed
                text: qsTr("Invalid login")
                textStyle: Theme.text.loginError
            }

            Item {
                implicitHeight: Theme.textPadding.large
            }

            Button {
                id: loginButton

                objectName: "loginButton"
                background: RaisedButtonBackground {
                    control: loginButton
                }
                Layout.fillWidth: true
                Material.background: login.fieldText
                text: qsTr("Login")
                onClicked: login.submit()

                contentItem: StyledText {
                    text: qsTr("Login")
                    textStyle: Theme.text.loginButton
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
