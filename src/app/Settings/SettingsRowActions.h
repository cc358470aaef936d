#pragma once

#include <QString>

#include <functional>

// What the settings screen does after a row changed or an action row was tapped, by the row's key.
// Everything here starts its work and returns: the screen does not wait for the service.
class SettingsRowActions {
public:
    // False when the key has no action of its own (the about dialog is the screen's business).
    // onReverted runs when the desktop refused a switch and the setting went back to its old value.
    static bool run(const QString &key, std::function<void()> onReverted = {});
};
