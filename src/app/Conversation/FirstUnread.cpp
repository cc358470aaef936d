/*
 * Walks the newest-first list and counts messages from others until the unread count is reached.
 */
#include "FirstUnread.h"

FirstUnread::Found FirstUnread::find(const QList<MessagePtr> &newestFirst, qint64 ownUserId,
                                     qint64 unreadCount) {
    Found found;
    if (unreadCount <= 0) {
        return found;
    }
    qint64 seen = 0;
    for (const MessagePtr &message : newestFirst) {
        if (!message || !message->sentTimestamp() || message->senderID() == ownUserId) {
            continue;
        }
        found.oldestFromOthers = message->id();
        // With unreadCount 2 and others' ids 9, 7 and 4, the walk stops at 7.
        if (++seen == unreadCount) {
            found.messageId = message->id();
            return found;
        }
    }
    found.needsOlder = true;
    return found;
}
