#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

// The program's secondary top-level windows (the image viewer). Each window gets an id from the
// launcher, and its own start receives "multi_window", that id and an argument text. Failures throw
// std::exception; the callers log them and go on.
class WindowLauncher {
public:
    virtual ~WindowLauncher() = default;

    // The launcher start-up installed, or else one that cannot open windows.
    static WindowLauncher &current();
    // Installs the launcher the process uses (nullptr: none) and returns the previous one.
    static std::unique_ptr<WindowLauncher> install(std::unique_ptr<WindowLauncher> launcher);

    // The ids of the windows this launcher opened that are still open.
    virtual QList<qint64> windowIds() = 0;
    // Asks the window to close; it is gone soon after, without anybody waiting for it.
    virtual void close(qint64 windowId) = 0;
    // Opens a new window for the argument; completes with its id once it runs.
    virtual QCoro::Task<qint64> create(QString argument) = 0;
    virtual void setTitle(qint64 windowId, const QString &title) = 0;
    // Shows the window in front of the others.
    virtual void show(qint64 windowId) = 0;
};
