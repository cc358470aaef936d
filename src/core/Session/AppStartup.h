#pragma once

#include <QCoro/QCoroTask>
#include <QProcessEnvironment>
#include <QString>

// The start-up shared by the main window and the background check, and the background check.
class AppStartup {
public:
    // The locale name the operating system gives the process for dates: LC_ALL, else LC_TIME, else
    // LANG, without code set and modifier ("de_AT.UTF-8@euro" gives "de_AT"); "C" when none is set.
    static QString
    systemLocaleName(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    enum class DesktopNotifications { now, later };

    // Sets the process-wide default locale from the system's, puts the connection timeout into
    // effect, loads the settings, sets up the download cache and, unless asked to leave them for
    // later, the desktop notifications (see initDesktopNotifications). Completes with true.
    static QCoro::Task<bool> initHelper(DesktopNotifications notifications = DesktopNotifications::now);

    // Sets up the desktop notifications and starts asking for launch details. The window does it
    // once its first frame is on screen: nothing of it is needed to draw that frame.
    static QCoro::Task<void> initDesktopNotifications();

    // One check for news without a window: start-up, the last-fetch times of the previous run, a
    // login and one poll, and an incremental fetch that raises desktop notifications when the
    // service changed since then. True when the check completed signed in.
    static QCoro::Task<bool> runBackgroundCheck();
};
