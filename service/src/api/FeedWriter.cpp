/*
 * Writes feed changes, and the notifications that go with them, through the caller's transaction,
 * which it never commits. A post stores its message first, because the task and the notifications
 * refer to the message id. Removing a post or an event collects the users concerned before the
 * rows go, then leaves each of them a hidden signal.
 */
#include "api/FeedWriter.h"

#include "storage/ChatStore.h"
#include "storage/MessageStore.h"
#include "storage/NotificationStore.h"

int64_t FeedWriter::post(const Post &post) {
    NewMessage message;
    message.senderId = post.creatorId;
    message.subject = post.subject;
    message.text = post.text;
    message.sent = post.time;
    const int64_t messageId = MessageStore(tx_).insert(message);
    NotificationStore notifications(tx_);
    std::optional<int64_t> taskId;
    if (post.taskTitle) {
        taskId = notifications.insertTask(*post.taskTitle, messageId);
    }
    for (const int64_t recipient : post.recipients) {
        NotificationRecord n;
        n.userId = recipient;
        n.creatorId = post.creatorId;
        // A task title overrides post.type, and the notification then names the task instead of
        // the message: one of messageId and taskId is set, never both.
        n.type = taskId ? notificationTask : post.type;
        n.status = post.status;
        n.created = post.time;
        n.messageId = taskId ? std::nullopt : std::optional<int64_t>(messageId);
        n.taskId = taskId;
        n.refObjectId = post.projectId;
        // An answer in thread 40 is grouped under 40, a post without a thread under its own
        // message id.
        n.listenerMessageId = post.threadId.value_or(messageId);
        n.changedAt = post.time;
        notifications.insert(n);
    }
    return messageId;
}

int64_t FeedWriter::createEvent(const EventRecord &event,
                                const std::vector<std::pair<int64_t, int64_t>> &userStatuses) {
    EventStore events(tx_);
    const int64_t id = events.insert(event);
    // Each pair is a user id and that user's status; all invitations carry the event's own change
    // time.
    for (const auto &[userId, status] : userStatuses) {
        events.invite(id, userId, status, event.changedAt);
    }
    return id;
}

std::vector<int64_t> FeedWriter::deleteMessage(int64_t messageId, int64_t now) {
    MessageStore messages(tx_);
    const auto message = messages.find(messageId);
    // Deleting a second time, or an unknown id, changes nothing and gives no users to touch.
    if (!message || message->deleted) {
        return {};
    }
    messages.markDeleted(messageId, now);
    // A chat message needs no signals: the chat itself is touched, and its members are returned.
    if (message->chatId) {
        ChatStore chats(tx_);
        chats.touch(*message->chatId, now);
        return chats.memberIds(*message->chatId);
    }
    // A post: its notifications go, and each reader gets the signal to drop them.
    NotificationStore notifications(tx_);
    auto readers = notifications.usersNotifiedAbout(messageId);
    // Rows with a type from 1001 to 1098, both ends included, stay.
    tx_.query("DELETE FROM notifications WHERE message_id = ? AND NOT (type BETWEEN 1001 AND 1098)")
        .bind(messageId)
        .run();
    for (const int64_t reader : readers) {
        NotificationRecord signal = NotificationRecord::hiddenSignal(reader, notificationMessageRemoved, now);
        signal.messageId = messageId;
        notifications.insert(signal);
    }
    return readers;
}

std::vector<int64_t> FeedWriter::deleteEvent(int64_t eventId, int64_t now) {
    EventStore events(tx_);
    auto invited = events.invitedUsers(eventId);
    events.remove(eventId, now);
    NotificationStore notifications(tx_);
    for (const int64_t userId : invited) {
        NotificationRecord signal = NotificationRecord::hiddenSignal(userId, notificationEventRemoved, now);
        signal.refObjectId = eventId;
        notifications.insert(signal);
    }
    return invited;
}
