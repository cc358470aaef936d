#include "EntityManagers/MessageManager.h"

// Scaffolding until the message store is built: enough for the other stores to link.

MessageManager &MessageManager::defaultManager() {
    static MessageManager instance;
    return instance;
}

void MessageManager::clearAll() {}
