import QtQuick
import Tavuna

// The window's ways to find things by keyboard: the quick switcher (Ctrl+K) while someone is signed
// in, the search in the open chat (Ctrl+F) or in all chats (Ctrl+Shift+F), and the list of every
// key (Ctrl+/ or F1). They work while this window is the active one,
// whichever page is shown.
Item {
    id: host

    readonly property bool signedIn: Navigation.stack !== null
    // Window shortcuts stop matching once a page with a popup of its own has been shown (even
    // after that popup closed), so these are application shortcuts limited to this window.
    readonly property bool windowActive: Window.window !== null && Window.window.active

    ReservedShortcuts {
        sequences: ["Ctrl+K", "Ctrl+F", "Ctrl+Shift+F", "Ctrl+/", "F1"]
    }

    Shortcut {
        sequence: "Ctrl+K"
        context: Qt.ApplicationShortcut
        enabled: host.signedIn && host.windowActive
        onActivated: quickSwitcher.opened ? quickSwitcher.close() : quickSwitcher.open()
    }

    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.ApplicationShortcut
        enabled: host.signedIn && host.windowActive
        onActivated: {
            const page = Navigation.stack.currentItem;
            if (page && page.objectName === "chatView" && page.chatId > 0)
                messageSearch.openFor(page);
        }
    }

    Shortcut {
        sequence: "Ctrl+Shift+F"
        context: Qt.ApplicationShortcut
        enabled: host.signedIn && host.windowActive
        onActivated: messageSearch.openForAllChats()
    }

    MessageSearchPopup {
        id: messageSearch
    }

    Shortcut {
        sequences: ["Ctrl+/", "F1"]
        context: Qt.ApplicationShortcut
        enabled: host.windowActive
        onActivated: shortcutsDialog.opened ? shortcutsDialog.close() : shortcutsDialog.open()
    }

    KeyboardShortcutsDialog {
        id: shortcutsDialog
    }

    QuickSwitcherPopup {
        id: quickSwitcher
    }
}
