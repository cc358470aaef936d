/*
 * Stands in for systemd on a bus connection of its own and keeps just enough state to accept or
 * refuse calls. Each slot records its call before checking it, so refused calls show up in the log
 * too. Refusals go out as D-Bus errors through the call context, which exists only while a slot is
 * handling a bus call.
 */
#include "FakeSystemdManager.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {
const auto managerService = QStringLiteral("org.freedesktop.systemd1");
const auto managerPath = QStringLiteral("/org/freedesktop/systemd1");

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

FakeSystemdManager::FakeSystemdManager(QStringList knownUnits)
    : _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                QUuid::createUuid().toString(QUuid::WithoutBraces)))
    , _knownUnits(std::move(knownUnits)) {
    EXPECT_TRUE(_connection.registerObject(managerPath, this, QDBusConnection::ExportScriptableSlots));
    EXPECT_TRUE(_connection.registerService(managerService));
}

FakeSystemdManager::~FakeSystemdManager() {
    // Gives the name back, so that a later test can claim it or find no manager on the bus.
    _connection.unregisterService(managerService);
    _connection.unregisterObject(managerPath);
    QDBusConnection::disconnectFromBus(_connection.name());
}

// The real manager answers with the changes it made as well; the client does not read them.
bool FakeSystemdManager::EnableUnitFiles(const QStringList &files, bool runtime, bool force) {
    _calls.append(
        QStringLiteral("EnableUnitFiles %1 %2 %3").arg(files.join(','), flag(runtime), flag(force)));
    // The first unknown file ends the loop, so one call gets at most one error reply.
    for (const QString &file : files) {
        if (!known(file))
            return false;
    }
    return true;
}

void FakeSystemdManager::DisableUnitFiles(const QStringList &files, bool runtime) {
    _calls.append(QStringLiteral("DisableUnitFiles %1 %2").arg(files.join(','), flag(runtime)));
    for (const QString &file : files) {
        if (!known(file))
            return;
    }
}

void FakeSystemdManager::Reload() {
    _calls.append(QStringLiteral("Reload"));
}

QDBusObjectPath FakeSystemdManager::StartUnit(const QString &name, const QString &mode) {
    _calls.append(QStringLiteral("StartUnit %1 %2").arg(name, mode));
    // For an unknown unit the error is already sent; QtDBus then drops the job path returned
    // below.
    _started = known(name);
    return job();
}

QDBusObjectPath FakeSystemdManager::StopUnit(const QString &name, const QString &mode) {
    _calls.append(QStringLiteral("StopUnit %1 %2").arg(name, mode));
    // One flag serves all units, and a second stop in a row is refused.
    if (!_started) {
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                       QStringLiteral("Unit %1 not loaded.").arg(name));
        return {};
    }
    _started = false;
    return job();
}

// Sends the error reply itself when it returns false, so callers must not send another.
bool FakeSystemdManager::known(const QString &unit) {
    if (_knownUnits.contains(unit))
        return true;
    sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                   QStringLiteral("Unit file %1 does not exist.").arg(unit));
    return false;
}

QDBusObjectPath FakeSystemdManager::job() {
    // Numbered by the calls so far: a start recorded as the third call returns job/3.
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/%1").arg(_calls.size()));
}
