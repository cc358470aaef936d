#pragma once

// Whether the window is in the foreground, and the request to redraw the unread badges. The state
// comes from the application object; the counters belong to the stores.
class AppStateManager {
public:
    static AppStateManager &defaultManager();

    // True unless the application is active (visible and focused). A process without a GUI
    // application, such as the background check, is always in the background.
    bool isCurrentWindowInBackground() const;
    // Publishes badgesShouldUpdate.
    void updateBadges();
};
