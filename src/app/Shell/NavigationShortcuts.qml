import QtQuick
import Tavuna

// The keys that move around the window, wherever the focus is: a new chat, the previous and next
// chat (or unread chat), the tabs, and the UI scaling.
Item {
    Shortcut {
        sequences: ["Ctrl+N"]
        onActivated: Navigation.openCreateChat()
    }
    Shortcut {
        sequences: ["Alt+Up"]
        onActivated: Navigation.openNeighbourChat(-1, false)
    }
    Shortcut {
        sequences: ["Alt+Down"]
        onActivated: Navigation.openNeighbourChat(1, false)
    }
    Shortcut {
        sequences: ["Alt+Shift+Up"]
        onActivated: Navigation.openNeighbourChat(-1, true)
    }
    Shortcut {
        sequences: ["Alt+Shift+Down"]
        onActivated: Navigation.openNeighbourChat(1, true)
    }

    Shortcut {
        sequences: ["Ctrl+1"]
        onActivated: Navigation.selectTab(0)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        onActivated: Navigation.selectTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        onActivated: Navigation.selectTab(2)
    }
    Shortcut {
        sequences: ["Ctrl+4"]
        onActivated: Navigation.selectTab(3)
    }
    // Shift turns Tab into Backtab before the shortcut sees it.
    Shortcut {
        sequences: ["Ctrl+Tab"]
        onActivated: Navigation.cycleTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+Backtab"]
        onActivated: Navigation.cycleTab(-1)
    }

    // Ctrl+= is Ctrl+plus without Shift on keyboards that have both on one key.
    Shortcut {
        sequences: ["Ctrl++", "Ctrl+="]
        onActivated: UiScalingKeys.step(1)
    }
    Shortcut {
        sequences: ["Ctrl+-"]
        onActivated: UiScalingKeys.step(-1)
    }
    Shortcut {
        sequences: ["Ctrl+0"]
        onActivated: UiScalingKeys.reset()
    }
}
