import QtQuick
import QtQuick.Dialogs
import Tavuna

// The window's file-open dialog, opened whenever a screen chooses files (any number, of any type).
Item {
    id: host

    FileDialog {
        id: dialog

        objectName: "fileOpenDialog"
        fileMode: FileDialog.OpenFiles
        onAccepted: FileDialogRequests.finish(dialog.selectedFiles)
        onRejected: FileDialogRequests.finish([])
    }

    Connections {
        target: FileDialogRequests
        function onOpenRequested() {
            dialog.open();
            FileDialogRequests.drawDialogsFlat(host);
        }
    }

    Component.onCompleted: FileDialogRequests.attachHost()
    Component.onDestruction: FileDialogRequests.detachHost()
}
