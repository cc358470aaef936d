/*
 * Listens for logind's PrepareForSleep on the given bus and turns its false value, the wake-up,
 * into resumed(); the true value before a suspend is dropped.
 */
#include "Platform/SleepResumeWatcher.h"

SleepResumeWatcher::SleepResumeWatcher(const QDBusConnection &bus, QObject *parent)
    : QObject(parent) {
    QDBusConnection connection = bus;
    _watching = connection.isConnected() &&
                connection.connect(service, path, interface, QStringLiteral("PrepareForSleep"), this,
                                   SLOT(onPrepareForSleep(bool)));
}

void SleepResumeWatcher::onPrepareForSleep(bool goingToSleep) {
    if (!goingToSleep)
        emit resumed();
}
