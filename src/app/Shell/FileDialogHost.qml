import QtQuick
import QtQuick.Dialogs
import Tavuna

// The window's own file-open dialog, opened when a screen chooses files (any number) and the desktop
// has no file chooser of its own to offer. Attachments may be of any type and start in the home
// folder; a picture starts in the pictures folder with images offered first. Never the folder the
// program was started from.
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
        function onOpenRequested(picture: bool, folder: url) {
            const anyFile = qsTr("All files (*)");
            dialog.nameFilters = picture ? [qsTr("Pictures (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"), anyFile] : [anyFile];
            dialog.selectedNameFilter.index = 0;
            dialog.currentFolder = folder;
            dialog.open();
            FileDialogRequests.drawDialogsFlat(host);
        }
    }

    Component.onCompleted: FileDialogRequests.attachHost()
    Component.onDestruction: FileDialogRequests.detachHost()
}
