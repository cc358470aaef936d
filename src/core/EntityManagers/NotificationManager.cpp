#include "EntityManagers/NotificationManager.h"

// Scaffolding until the notification store is built: enough for the other stores to link.

NotificationManager &NotificationManager::defaultManager() {
    static NotificationManager instance;
    return instance;
}

QCoro::Task<Response> NotificationManager::fetchNotifications(bool, NotificationItemsPtr,
                                                              std::optional<qint64>, std::optional<QString>,
                                                              std::optional<QString>, QString, PageCallback) {
    co_return Response();
}

QCoro::Task<Response> NotificationManager::countUnreadNotifications() {
    co_return Response();
}

QList<NotificationPtr> NotificationManager::updateOrderedEntities() const {
    return AManager<Notification>::updateOrderedEntities();
}

void NotificationManager::clearAll() {
    AManager<Notification>::clearAll();
}

QCoro::Task<Response> NotificationManager::listenForNotificationUpdates(bool) {
    co_return Response();
}

bool NotificationManager::handleListenerResponse(const Response &) {
    return false;
}
