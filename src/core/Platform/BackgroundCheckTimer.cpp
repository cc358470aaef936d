#include "Platform/BackgroundCheckTimer.h"

#include "Logging/LogCategories.h"

#include <QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {
const auto managerService = QStringLiteral("org.freedesktop.systemd1");
const auto managerPath = QStringLiteral("/org/freedesktop/systemd1");
const auto managerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
// Reloading the manager's configuration can take a while on a busy machine.
constexpr int callTimeoutMs = 15000;
const auto enableUnitFiles = QStringLiteral("EnableUnitFiles");
const auto disableUnitFiles = QStringLiteral("DisableUnitFiles");
const auto reload = QStringLiteral("Reload");
const auto startUnit = QStringLiteral("StartUnit");
const auto stopUnit = QStringLiteral("StopUnit");
const auto replaceJobs = QStringLiteral("replace");

struct ManagerCall {
    QString method;
    QVariantList arguments;
    bool mayFail;
};

// What `systemctl --user enable --now` and `disable --now` ask the manager.
QList<ManagerCall> managerCalls(bool enabled) {
    const QString unit = BackgroundCheckTimer::unitName;
    // Persistent, not only until the next reboot; an existing link is not forced over.
    const bool runtimeOnly = false;
    const bool force = false;
    if (enabled)
        return {{enableUnitFiles, {QStringList{unit}, runtimeOnly, force}, false},
                {reload, {}, false},
                {startUnit, {unit, replaceJobs}, false}};
    // A timer that never ran is not loaded, and stopping it fails; disabling is what counts.
    return {{stopUnit, {unit, replaceJobs}, true},
            {disableUnitFiles, {QStringList{unit}, runtimeOnly}, false},
            {reload, {}, false}};
}

bool failed(const QDBusMessage &reply) {
    return reply.type() == QDBusMessage::ErrorMessage;
}
} // namespace

BackgroundCheckTimer::BackgroundCheckTimer(QDBusConnection bus)
    : _bus(std::move(bus)) {}

QCoro::Task<bool> BackgroundCheckTimer::setEnabled(bool enabled) {
    const QList<ManagerCall> calls = managerCalls(enabled);
    // One after the other, each checked on its own: GCC 12 does not short-circuit a co_await
    // inside || or &&.
    for (const ManagerCall &call : calls) {
        const QDBusMessage reply = co_await callManager(call.method, call.arguments);
        if (failed(reply) && !call.mayFail)
            co_return false;
    }
    qCDebug(lcDesktop).noquote() << "background check timer:"
                                 << (enabled ? QLatin1String("on") : QLatin1String("off"));
    co_return true;
}

QCoro::Task<QDBusMessage> BackgroundCheckTimer::callManager(QString method, QVariantList arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(managerService, managerPath, managerInterface, method);
    call.setArguments(arguments);
    // Only a manager that runs can switch the timer; none is started for the call.
    call.setAutoStartService(false);
    QDBusPendingCallWatcher watcher(_bus.asyncCall(call, callTimeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (failed(reply))
        qCWarning(lcDesktop).noquote()
            << "background check timer:" << method << "failed:" << reply.errorMessage();
    co_return reply;
}
