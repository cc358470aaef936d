/*
 * Feeds made-up JSON to the shared user, chat and message managers, so that a benchmark has a
 * filled conversation without any service. A message is derived from its index alone, apart from
 * the clock: the index gives its id, text, sender, time and extras. The callers sign in first,
 * then store chats or messages. Nothing is kept here, so what was stored lives on in the managers.
 */
#pragma once

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// Synthetic conversations for the benchmarks: a signed-in user, a few members, and a chat with as
// many messages as asked, a few minutes apart over many days, some with quotes, files and reactions.
namespace ConversationData {

inline constexpr qint64 chatId = 42;
inline constexpr qint64 firstMessageId = 1000000;

// User 1 is the only one parsed with the true flag, and is also the first member of each chat from
// storeChats(). Ids 2 to 6 cover the other senders used below.
inline void signIn() {
    UserManager &users = UserManager::defaultManager();
    users.parseUser(QJsonObject{{"id", 1}, {"displayName", "Alice Adler"}}, true);
    for (int id = 2; id <= 6; ++id) {
        users.parseUser(QJsonObject{{"id", id}, {"displayName", QStringLiteral("Member %1").arg(id)}});
    }
}

// Index 100000 falls on the present moment, lower ones before it: index 99990 is 10 * 420 = 4200
// seconds ago. The clock is read on each call, so the same index gets a later time when asked
// again later.
inline qint64 timeOf(qint64 index) {
    // One message every 7 minutes, the newest now.
    return QDateTime::currentSecsSinceEpoch() - (100000 - index) * 420;
}

inline QJsonObject message(qint64 index) {
    QJsonObject json{
        {"id", firstMessageId + index},
        {"text", QStringLiteral("Message %1 with a few words, see https://example.org/%1").arg(index)},
        {"sentTimestamp", timeOf(index)},
        {"senderID", 1 + index % 4}};
    // The three remainders are independent, so extras can meet in one message: index 0 has a
    // quote, a file and a reply, and the next with all three is 17 * 23 * 11 = 4301. Index 34
    // quotes the message just before it, id 1000033.
    if (index % 17 == 0) {
        json.insert(
            "quotedMessage",
            QJsonObject{{"id", firstMessageId + index - 1}, {"text", "an earlier thought"}, {"senderID", 2}});
    }
    if (index % 23 == 0) {
        json.insert("attachments", QJsonArray{QJsonObject{{"filename", "notes.pdf"}, {"fileHash", "h"}}});
    }
    if (index % 11 == 0) {
        json.insert("replies", QJsonArray{QJsonObject{{"id", 5000000 + index},
                                                      {"text", "👍"},
                                                      {"replyToID", firstMessageId + index},
                                                      {"senderID", 3}}});
    }
    return json;
}

// Stores messages [from, to) of the benchmark chat, as a fetch would.
inline void storeMessages(qint64 from, qint64 to) {
    MessageManager &store = MessageManager::defaultManager();
    for (qint64 index = from; index < to; ++index) {
        store.parseMessage(chatId, message(index));
    }
}

inline void storeChats(int count) {
    ChatManager &chats = ChatManager::defaultManager();
    // A higher id sorts later in time. The last messages get ids of id * 10, so 2,000 chats reach
    // 20000 and stay well below firstMessageId.
    for (int id = 1; id <= count; ++id) {
        chats.parseChat(QJsonObject{
            {"id", id},
            {"type", 1},
            {"name", QStringLiteral("Chat %1").arg(id)},
            {"chatSortTimestamp", 1000000 + id},
            {"unreadNotificationsCount", id % 3},
            {"lastMessage", QJsonObject{{"id", id * 10},
                                        {"text", "the latest words"},
                                        {"sentTimestamp", 1000000 + id},
                                        {"senderID", 2}}},
            {"members",
             QJsonArray{QJsonObject{{"user", QJsonObject{{"id", 1}, {"displayName", "Alice Adler"}}}},
                        QJsonObject{{"user", QJsonObject{{"id", 2}, {"displayName", "Member 2"}}}}}}});
    }
}

} // namespace ConversationData
