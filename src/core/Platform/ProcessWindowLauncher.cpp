#include "Platform/ProcessWindowLauncher.h"

#include "Logging/LogCategories.h"
#include "Platform/WindowCommand.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {
// Processes are watched by looking at their state every few milliseconds rather than through
// QProcess's signals: its state signal carries Qt's private tag, which an awaited signal receives
// as a null reference, and a process object may go away right after its finished signal.
QCoro::Task<> lookUntil(std::function<bool()> done, QDeadlineTimer limit, std::chrono::milliseconds step) {
    while (!done() && !limit.hasExpired())
        co_await QCoro::sleepFor(step);
}
} // namespace

ProcessWindowLauncher::ProcessWindowLauncher(QString program, std::chrono::milliseconds closeGrace)
    : _program(std::move(program))
    , _closeGrace(closeGrace) {}

ProcessWindowLauncher::~ProcessWindowLauncher() {
    // The processes are killed with their owner; nothing of this launcher may hear of it then.
    for (QProcess *process : _owner.findChildren<QProcess *>())
        process->disconnect();
}

QList<qint64> ProcessWindowLauncher::windowIds() {
    QList<qint64> ids = _windows.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

void ProcessWindowLauncher::close(qint64 windowId) {
    QProcess &process = windowProcess(windowId);
    send(windowId, WindowCommand{WindowCommand::Kind::close, {}});
    _closing.append(&process);
    QTimer::singleShot(_closeGrace, &process, [&process, windowId] {
        if (process.state() != QProcess::NotRunning) {
            qCWarning(lcDesktop) << "window" << windowId << "did not close; ending it";
            process.kill();
        }
    });
}

QCoro::Task<qint64> ProcessWindowLauncher::create(QString argument) {
    const QPointer<QObject> alive(&_owner);
    co_await waitForClosingWindows();
    if (!alive)
        throw std::runtime_error("the window launcher was closed");
    const qint64 windowId = ++_lastId;
    auto *process = new QProcess(&_owner);
    process->setProgram(_program);
    process->setArguments({QStringLiteral("multi_window"), QString::number(windowId), argument});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QProcess> guard(process);
    process->start();
    // Running, or not running because it could not start: a program that does not exist is known
    // at once, not after a time-out.
    co_await lookUntil([&guard] { return !guard || guard->state() != QProcess::Starting; },
                       QDeadlineTimer(std::chrono::seconds(10)), std::chrono::milliseconds(5));
    if (!guard)
        throw std::runtime_error("the window launcher was closed");
    if (process->state() != QProcess::Running) {
        const QString reason = process->errorString();
        process->kill();
        process->deleteLater();
        throw std::runtime_error("could not start window " + std::to_string(windowId) + ": " +
                                 reason.toStdString());
    }
    QObject::connect(process, &QProcess::finished, &_owner, [this, process, windowId](int exitCode) {
        qCDebug(lcDesktop) << "window" << windowId << "closed with exit code" << exitCode;
        _windows.remove(windowId);
        _closing.removeAll(process);
        process->deleteLater();
    });
    _windows.insert(windowId, process);
    co_return windowId;
}

void ProcessWindowLauncher::setTitle(qint64 windowId, const QString &title) {
    send(windowId, WindowCommand{WindowCommand::Kind::setTitle, title});
}

void ProcessWindowLauncher::show(qint64 windowId) {
    send(windowId, WindowCommand{WindowCommand::Kind::show, {}});
}

QProcess &ProcessWindowLauncher::windowProcess(qint64 windowId) const {
    QProcess *process = _windows.value(windowId);
    if (!process || process->state() != QProcess::Running)
        throw std::invalid_argument("there is no window " + std::to_string(windowId));
    return *process;
}

void ProcessWindowLauncher::send(qint64 windowId, const WindowCommand &command) {
    QProcess &process = windowProcess(windowId);
    if (process.write(command.toLine()) < 0)
        throw std::runtime_error("window " + std::to_string(windowId) +
                                 " takes no commands: " + process.errorString().toStdString());
}

QCoro::Task<> ProcessWindowLauncher::waitForClosingWindows() {
    using namespace std::chrono_literals;
    // The grace period ends each of them; the limit only guards against a kill that never lands.
    const QList<QPointer<QProcess>> closing = _closing;
    co_await lookUntil(
        [&closing] {
            return std::none_of(closing.begin(), closing.end(), [](const QPointer<QProcess> &process) {
                return process && process->state() != QProcess::NotRunning;
            });
        },
        QDeadlineTimer(_closeGrace + 2s), 20ms);
}
