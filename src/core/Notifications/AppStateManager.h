#pragma once

#include <Qt>
#include <optional>

// Whether the window is in the foreground, and the request to redraw the unread badges. The main
// window reports the application's state changes here before it acts on them, so that everything
// the change sets off sees the new state; the counters belong to the stores.
class AppStateManager {
public:
    static AppStateManager &defaultManager();

    // True unless the application is active (visible and focused). A process without a GUI
    // application, such as the background check, is always in the background.
    bool isCurrentWindowInBackground() const;
    void setApplicationState(Qt::ApplicationState state) { _reported = state; }
    // Publishes badgesShouldUpdate.
    void updateBadges();

private:
    // The last state the window reported; until then the toolkit's.
    std::optional<Qt::ApplicationState> _reported;
};
