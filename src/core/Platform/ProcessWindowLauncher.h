#pragma once

#include "Platform/WindowLauncher.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>

class QProcess;
struct WindowCommand;

// Opens every window as a process of its own: the program (normally the running executable)
// started with "multi_window ID ARGUMENT". Title, showing and closing travel as command lines to the
// window process's standard input; its output and log go to this process's. A window asked to close
// is ended when it has not gone after a grace period, and a new window starts only once those have
// gone, so that two windows never run at once. The windows end with the launcher.
class ProcessWindowLauncher : public WindowLauncher {
public:
    explicit ProcessWindowLauncher(QString program,
                                   std::chrono::milliseconds closeGrace = std::chrono::seconds(3));
    ~ProcessWindowLauncher() override;

    QList<qint64> windowIds() override;
    void close(qint64 windowId) override;
    QCoro::Task<qint64> create(QString argument) override;
    void setTitle(qint64 windowId, const QString &title) override;
    void show(qint64 windowId) override;

private:
    // The running process of a window; throws when there is none.
    QProcess &windowProcess(qint64 windowId) const;
    void send(qint64 windowId, const WindowCommand &command);
    QCoro::Task<> waitForClosingWindows();

    QString _program;
    std::chrono::milliseconds _closeGrace;
    qint64 _lastId = 0;
    // Parent of the processes, so that they end with the launcher.
    QObject _owner;
    QHash<qint64, QProcess *> _windows;
    QList<QPointer<QProcess>> _closing;
};
