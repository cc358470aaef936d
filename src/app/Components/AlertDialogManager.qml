pragma Singleton

import QtQuick

// Builds the application's alert dialogs. The dialog comes back not yet open:
//
//     const dialog = AlertDialogManager.getAlertDialog(page, qsTr("New version"), text,
//                                                      { cancelButtonText: qsTr("Later"),
//                                                        okButtonFunction: () => download() })
//     dialog.open()
QtObject {
    // Loaded on first use: a singleton of the module may not depend on the module's types while
    // the module itself is being loaded.
    property Component _alertDialog: null

    // `context` is the item the dialog belongs to (it is shown over that item's window). The
    // options are cancelButtonText (a second button with that text, which closes the dialog),
    // okButtonFunction (run by "OK" instead of closing) and closesOnOutsideClick (a click beside
    // the dialog closes it as the second button does).
    function getAlertDialog(context: Item, title: string, message: string, options: var): var {
        if (!_alertDialog)
            _alertDialog = Qt.createComponent("AlertDialog.qml")
        if (_alertDialog.status !== Component.Ready) {
            console.log("alert dialog could not be built:", _alertDialog.errorString())
            return null
        }
        const settings = options || {}
        const okFunction = settings.okButtonFunction
        const dialog = _alertDialog.createObject(context, {
            title: title,
            message: message,
            cancelButtonText: settings.cancelButtonText || "",
            okCloses: typeof okFunction !== "function",
            closesOnOutsideClick: settings.closesOnOutsideClick === true
        })
        if (dialog && typeof okFunction === "function")
            dialog.okPressed.connect(okFunction)
        return dialog
    }
}
