/*
 * Plays the desktop's notification service on a bus connection of its own, apart from the
 * client's, though both live in one process. Calls from the client are recorded and change the set
 * of shown ids; the test's own calls send back the signals a user would cause. The sync function
 * at the end goes over the client's connection instead, to line the two sides up.
 */
#include "FakeNotificationServer.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
const auto serviceName = QStringLiteral("org.freedesktop.Notifications");
const auto objectPath = QStringLiteral("/org/freedesktop/Notifications");
const auto connectionName = QStringLiteral("fake-notification-server");

// Reasons of NotificationClosed.
constexpr uint dismissedByUser = 2;
constexpr uint closedByCall = 3;
} // namespace

FakeNotificationServer::FakeNotificationServer(QStringList capabilities)
    : _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    , _capabilities(std::move(capabilities)) {
    EXPECT_TRUE(_connection.registerObject(
        objectPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    EXPECT_TRUE(_connection.registerService(serviceName)) << _connection.lastError().message().toStdString();
}

FakeNotificationServer::~FakeNotificationServer() {
    // Gives up the bus name and the named connection, so that a later fake server in the same
    // process can take both again.
    _connection.unregisterService(serviceName);
    _connection.unregisterObject(objectPath);
    QDBusConnection::disconnectFromBus(connectionName);
}

uint FakeNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                    const QString &summary, const QString &body, const QStringList &actions,
                                    const QVariantMap &hints, int expireTimeout) {
    // An id still shown is kept: replacing 41 returns 41. Otherwise the counter supplies a new
    // one, both for 0, which is never among the shown ids because counting starts at 41, and for
    // an id closed in the meantime.
    const uint id = _shown.contains(replacesId) ? replacesId : _nextId++;
    _shown.insert(id);
    _notifyCalls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) {
    // Recorded even if the id is not shown, so tests can detect needless requests; the signal is
    // sent just for a notification that was open.
    _closeCalls.append(id);
    if (_shown.remove(id)) {
        emit NotificationClosed(id, closedByCall);
    }
}

QStringList FakeNotificationServer::GetCapabilities() {
    return _capabilities;
}

// Qt D-Bus sends the non-const reference parameters as further output values after the returned
// name.
QString FakeNotificationServer::GetServerInformation(QString &vendor, QString &version,
                                                     QString &specVersion) {
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notification-server");
}

void FakeNotificationServer::invokeAction(uint id, const QString &actionKey) {
    emit ActionInvoked(id, actionKey);
}

void FakeNotificationServer::dismiss(uint id) {
    if (_shown.remove(id)) {
        emit NotificationClosed(id, dismissedByUser);
    }
}

void syncWithNotificationServer() {
    const auto call = QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "GetServerInformation"));
    QDBusPendingCallWatcher watcher(call);
    QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
    // Waiting runs the event loop, which lets a fake server on this same thread answer. A failed
    // assertion leaves this function but not the calling test.
    ASSERT_TRUE(answered.wait());
}
