#pragma once

#include <QString>

// Starting the client when the user logs in: a launcher entry in the autostart directory of the
// user's config directory, which every freedesktop session starts at login.
class AutostartEntry {
public:
    // Where the entry lives: autostart/app.tavuna.desktop.desktop below the user's config directory.
    static QString path();
    static bool exists();
    // Writes the entry that starts the program at this path. False (logged) when it cannot be written.
    static bool write(const QString &program);
    // Removes the entry. False (logged) when one is there and cannot be removed.
    static bool remove();
    // The Exec value that runs the program at this path, quoted and escaped as launchers expect.
    static QString execValue(const QString &program);
};
