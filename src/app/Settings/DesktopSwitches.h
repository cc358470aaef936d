#pragma once

#include <QString>

#include <functional>

// The settings that change the client's place on the desktop outside its own process: starting at
// login (an autostart entry) and checking for news while closed (a systemd user timer). A switch the
// desktop refuses goes back to what it was, and onReverted runs so the screen shows it.
class DesktopSwitches {
public:
    // Puts the setting's new value into effect; false when the key is none of these settings.
    static bool apply(const QString &key, std::function<void()> onReverted);
};
