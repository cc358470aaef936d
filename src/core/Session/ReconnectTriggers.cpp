/*
 * Turns a resume from suspend and a returning network into an immediate poll: both signals end in
 * retryNow, which marks the connection as being tried before the update manager polls.
 */
#include "Session/ReconnectTriggers.h"

#include "Logging/LogCategories.h"
#include "Platform/NetworkReachability.h"
#include "Platform/SleepResumeWatcher.h"
#include "Session/ConnectionState.h"
#include "Session/UpdateManager.h"

ReconnectTriggers::ReconnectTriggers(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , _resume(new SleepResumeWatcher(bus, this))
    , _network(new NetworkReachability(this)) {
    connect(_resume, &SleepResumeWatcher::resumed, this, [] {
        qCDebug(lcSession) << "woke from a suspend";
        retryNow();
    });
    connect(_network, &NetworkReachability::becameReachable, this, [] {
        qCDebug(lcSession) << "the network came back";
        retryNow();
    });
}

ReconnectTriggers::~ReconnectTriggers() = default;

ReconnectTriggers *ReconnectTriggers::watchSystem(QObject *owner) {
    auto *triggers = new ReconnectTriggers(QDBusConnection::systemBus(), owner);
    if (!triggers->_network->watchSystem())
        qCDebug(lcSession) << "no network state to follow";
    return triggers;
}

void ReconnectTriggers::retryNow() {
    UpdateManager &updates = UpdateManager::defaultManager();
    // Checked here because pollNow only asks whether the timer exists: after a logout stopped the
    // updates, it would start them again.
    if (!updates.isRunning())
        return;
    ConnectionState::defaultState().reportTrying();
    updates.pollNow();
}
