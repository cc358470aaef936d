/*
 * Plays the tray watcher on a bus connection of its own, so the client's calls reach it over the
 * bus. Announced entries are appended to a list and signalled. The host flag is changed before its
 * signal goes out, so a listener that asks back reads the new state.
 */
#include "FakeStatusNotifierWatcher.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {
const auto watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const auto watcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(bool hostRegistered)
    : _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                QUuid::createUuid().toString(QUuid::WithoutBraces)))
    , _hostRegistered(hostRegistered) {
    // Exported before the name is claimed: whoever sees the name appear can already call the
    // object.
    EXPECT_TRUE(_connection.registerObject(
        watcherPath, this, QDBusConnection::ExportScriptableContents | QDBusConnection::ExportAllProperties));
    EXPECT_TRUE(_connection.registerService(watcherService));
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher() {
    _connection.unregisterService(watcherService);
    _connection.unregisterObject(watcherPath);
    QDBusConnection::disconnectFromBus(_connection.name());
}

void FakeStatusNotifierWatcher::setHostRegistered(bool registered) {
    _hostRegistered = registered;
    if (registered)
        emit StatusNotifierHostRegistered();
    else
        emit StatusNotifierHostUnregistered();
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString &service) {
    // An entry that registers twice is listed twice.
    _items.append(service);
    emit StatusNotifierItemRegistered(service);
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierHost(const QString &) {
    setHostRegistered(true);
}
