/*
 * Finds the chat before or after a given one in the ordered list, on request only among chats with
 * unread notifications, silent ones included. The search does not wrap around: past either end the
 * result is 0.
 */
#include "ChatSequence.h"

#include "EntityManagers/ChatManager.h"

namespace {
bool hasUnread(const Chat &chat) {
    return chat.unreadNotificationsCount() > 0 || chat.silentNotificationsCount() > 0;
}
} // namespace

double ChatSequence::neighbour(double chatId, int step, bool unreadOnly) {
    const QList<ChatPtr> chats = ChatManager::defaultManager().updateOrderedEntities();
    const auto wanted = [&](const ChatPtr &chat) { return !unreadOnly || hasUnread(*chat); };
    const auto current = std::find_if(chats.begin(), chats.end(),
                                      [&](const ChatPtr &chat) { return chat->id() == qint64(chatId); });
    // When the given chat is not in the list, the first wanted chat is taken, whatever the step.
    if (current == chats.end()) {
        const auto first = std::find_if(chats.begin(), chats.end(), wanted);
        return first == chats.end() ? 0 : double((*first)->id());
    }
    // Only the sign counts: -3 searches backwards one chat at a time, and 0 searches forwards.
    const qsizetype direction = step < 0 ? -1 : 1;
    for (qsizetype index = (current - chats.begin()) + direction; index >= 0 && index < chats.size();
         index += direction) {
        if (wanted(chats.at(index)))
            return double(chats.at(index)->id());
    }
    return 0;
}
