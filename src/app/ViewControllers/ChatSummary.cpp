/*
 * Asks the chat store on each read and gives empty strings for an id it does not know; setting a
 * different id announces both texts at once.
 */
#include "ChatSummary.h"

#include "EntityManagers/ChatManager.h"

void ChatSummary::setChatId(int chatId) {
    if (chatId == _chatId)
        return;
    _chatId = chatId;
    emit changed();
}

QString ChatSummary::name() const {
    const auto chat = ChatManager::defaultManager().getById(_chatId);
    return chat ? chat->mainText() : QString();
}

QString ChatSummary::thumbnailUrl() const {
    const auto chat = ChatManager::defaultManager().getById(_chatId);
    return chat ? chat->thumbnailUrl().value_or(QString()) : QString();
}
