#include "EntityManagers/ChatManager.h"

// Scaffolding until the chat store is built: enough for the other stores to link.

ChatManager &ChatManager::defaultManager() {
    static ChatManager instance;
    return instance;
}

QCoro::Task<Response> ChatManager::fetchChats(bool, NotificationItemsPtr, std::optional<qint64>,
                                              std::optional<QString>) {
    co_return Response();
}

ChatPtr ChatManager::parseChat(const QJsonObject &, NotificationItemsPtr) {
    return nullptr;
}

void ChatManager::updateUnreadChats() {}
