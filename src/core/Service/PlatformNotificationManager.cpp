#include "Service/PlatformNotificationManager.h"

// Scaffolding until the desktop notifications are built: enough for the stores to link.

PlatformNotificationManager &PlatformNotificationManager::defaultManager() {
    static PlatformNotificationManager instance;
    return instance;
}

void PlatformNotificationManager::showNotification(std::shared_ptr<IListEntity>, std::optional<qint64>) {}

QCoro::Task<void> PlatformNotificationManager::removeNotification(qint64 id) {
    _pendingReminders.remove(id);
    co_return;
}

QCoro::Task<void> PlatformNotificationManager::removeAllNotifications() {
    _pendingReminders.clear();
    co_return;
}

void PlatformNotificationManager::enqueueEventNotification(const Event &) {}
