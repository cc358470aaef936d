#pragma once

#include <memory>

class FreedesktopNotifications;
class QCommandLineParser;
class QCoreApplication;
class QString;

// What the main window and the background check set up before start-up proper: the command line
// (service configuration, state directory, run-only credentials) and the desktop notifications.
class ClientSetup {
public:
    // The options the programs' windows and the background check understand.
    static void addOptions(QCommandLineParser &parser);
    // Reads the command line into the parser; --help, --version and an unknown option print and end
    // the process here. Nothing takes effect yet, so a start that only hands over to a running
    // window does no more.
    static void parse(QCoreApplication &application, QCommandLineParser &parser);
    // A command line the programs cannot read ends them with this code, as a configuration that
    // cannot be used does.
    static constexpr int usageErrorExitCode = 2;
    // Before any window application exists: a command line that asks for help or the version, or
    // that cannot be read, is answered here and ends the process; a display is not needed for it.
    // Any other command line returns untouched.
    static void answerWithoutDisplay(int &argc, char **argv);
    // The value of --screenshot DIR; empty when not given.
    static QString screenshotDirectory(const QCommandLineParser &parser);
    // Puts the parsed command line into effect. False (with the reason on standard error) when the
    // configuration cannot be used.
    static bool apply(const QCommandLineParser &parser);
    // Sets the window's renderer before the first window exists, and logs the choice. False (with
    // the reason on standard error) for an unknown --renderer value.
    static bool chooseRenderer(const QCommandLineParser &parser);

    // Installs the desktop's notification service as the toast and notification services, with the
    // action label in the language of the locale start-up is going to set. Returns the client, which
    // stays installed.
    static std::shared_ptr<FreedesktopNotifications> installDesktopNotifications();
};
