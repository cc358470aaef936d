#pragma once

#include <memory>

class FreedesktopNotifications;
class QCoreApplication;
class QString;

// What the main window and the background check set up before start-up proper: the command line
// (service configuration, state directory, run-only credentials) and the desktop notifications.
class ClientSetup {
public:
    // Parses the command line and puts it into effect. False (with the reason on standard error)
    // when the configuration cannot be used.
    // With screenshotDirectory, the value of --screenshot DIR is written there (empty when not given).
    static bool configure(QCoreApplication &application, QString *screenshotDirectory = nullptr);

    // Installs the desktop's notification service as the toast and notification services, with the
    // action label in the language of the locale start-up is going to set. Returns the client, which
    // stays installed.
    static std::shared_ptr<FreedesktopNotifications> installDesktopNotifications();
};
