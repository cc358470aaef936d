#pragma once

#include "Entities/Message.h"

#include <QList>
#include <optional>

// Where the unread part of a conversation begins. The service counts every message from someone
// else since the user last read the chat, so the first unread one is the oldest of the newest
// `unreadCount` messages that others sent.
namespace FirstUnread {

struct Found {
    // The first unread message's id, when the messages given reach back far enough.
    std::optional<qint64> messageId;
    // Fewer messages from others are given than are unread: older ones may hold the start.
    bool needsOlder = false;
    // The oldest message from someone else among those given: the start when no older ones exist.
    std::optional<qint64> oldestFromOthers;
};

// `newestFirst` in the order the conversation shows them; messages without a send time are skipped.
Found find(const QList<MessagePtr> &newestFirst, qint64 ownUserId, qint64 unreadCount);

} // namespace FirstUnread
