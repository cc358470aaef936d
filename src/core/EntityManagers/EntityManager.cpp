#include "EntityManagers/EntityManager.h"

// Scaffolding until the sync coordinator is built: enough for the other stores to link.

EntityManager &EntityManager::defaultManager() {
    static EntityManager instance;
    return instance;
}

QCoro::Task<bool> EntityManager::fetchAll(bool) {
    co_return false;
}

void EntityManager::clearAll() {}
