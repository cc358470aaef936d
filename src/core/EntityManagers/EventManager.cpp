#include "EntityManagers/EventManager.h"

// Scaffolding until the event store is built: enough for the other stores to link.

EventManager &EventManager::defaultManager() {
    static EventManager instance;
    return instance;
}

QCoro::Task<Response> EventManager::fetchEvents(NotificationItemsPtr, bool) {
    co_return Response();
}

void EventManager::removeOldEvents() {}

void EventManager::updateUnreadEvents() {}
