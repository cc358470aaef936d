import QtQuick
import QtQuick.Controls.Material
import Tavuna

// A short line that says why the last action failed; hidden while there is nothing to say.
StyledText {
    visible: text.length > 0
    textStyle: Theme.text.chatMessage
    // The login screen's warning colour reads well on dark pages; light pages need a darker red.
    color: Theme.dark ? Theme.text.loginError.color : Material.color(Material.Red, Material.Shade800)
    wrapMode: Text.WordWrap
    maximumLineCount: 3
}
