/*
 * Reads and writes chats and their members with SQL inside the caller's transaction. Facts shared
 * by a chat's members live in conversations, while counters and the muted flag live per user in
 * members, and each table has its own changed_at. changes() finds news from those stamps, so an
 * update that sets none stays unseen there, while page() lists chats by sort_time. A deleted chat
 * stays as a flagged row that the chat lookups skip.
 */
#include "storage/ChatStore.h"

namespace {

// Chat types are few and fixed, so a filter is a small bit set rather than SQL built from input.
int64_t typeMask(const std::vector<int64_t> &types) {
    // Bit n stands for type n: types {1, 2} give 2 + 4 = 6, and the queries test (6 >> type) & 1.
    // Other types are dropped before the shift, and an empty list gives 0, which matches no chat.
    int64_t mask = 0;
    for (const int64_t type : types) {
        if (type == chatTypeGroup || type == chatTypeDirect) {
            mask |= int64_t{1} << type;
        }
    }
    return mask;
}

} // namespace

std::optional<ChatRecord> ChatStore::find(int64_t id) {
    // The column order has to match the fields of ChatRecord, which is filled by position.
    auto q = tx_.query("SELECT id, type, name, picture, created, sort_time, changed_at FROM conversations"
                       " WHERE id = ? AND deleted = 0");
    q.bind(id);
    if (q.next()) {
        return ChatRecord{q.integer(0), q.integer(1), q.text(2),   q.optText(3),
                          q.integer(4), q.integer(5), q.integer(6)};
    }
    return std::nullopt;
}

std::vector<MemberRecord> ChatStore::members(int64_t chatId) {
    auto q =
        tx_.query("SELECT user_id, unread, silent, muted, changed_at FROM members WHERE conversation_id = ?"
                  " ORDER BY position");
    q.bind(chatId);
    std::vector<MemberRecord> members;
    while (q.next()) {
        members.push_back({q.integer(0), q.integer(1), q.integer(2), q.integer(3) != 0, q.integer(4)});
    }
    return members;
}

std::vector<int64_t> ChatStore::memberIds(int64_t chatId) {
    std::vector<int64_t> ids;
    for (const auto &member : members(chatId)) {
        ids.push_back(member.userId);
    }
    return ids;
}

std::optional<MemberRecord> ChatStore::membership(int64_t chatId, int64_t userId) {
    auto q = tx_.query("SELECT user_id, unread, silent, muted, changed_at FROM members"
                       " WHERE conversation_id = ? AND user_id = ?");
    q.bind(chatId).bind(userId);
    if (q.next()) {
        return MemberRecord{q.integer(0), q.integer(1), q.integer(2), q.integer(3) != 0, q.integer(4)};
    }
    return std::nullopt;
}

std::optional<int64_t> ChatStore::findDirect(int64_t userA, int64_t userB) {
    // The two joins require both users in the same direct chat; type 2 is chatTypeDirect. If
    // several match, the lowest id wins.
    auto q = tx_.query("SELECT c.id FROM conversations c"
                       " JOIN members a ON a.conversation_id = c.id AND a.user_id = ?"
                       " JOIN members b ON b.conversation_id = c.id AND b.user_id = ?"
                       " WHERE c.type = 2 AND c.deleted = 0 ORDER BY c.id LIMIT 1");
    q.bind(userA).bind(userB);
    if (q.next()) {
        return q.integer(0);
    }
    return std::nullopt;
}

std::vector<int64_t> ChatStore::page(int64_t userId, const std::vector<int64_t> &types,
                                     const std::optional<PagePosition> &after, int limit) {
    // Pages continue from a position instead of an offset, so a chat that moves up between calls
    // does not shift the rest. After (100, 7) come the chats at sort_time 100 with ids below 7,
    // then those below 100. The value bound after the type mask is a switch: 0 means no position
    // and turns this test off.
    auto q = tx_.query("SELECT c.id FROM conversations c JOIN members m ON m.conversation_id = c.id"
                       " WHERE m.user_id = ? AND c.deleted = 0 AND ((? >> c.type) & 1) = 1"
                       " AND (? = 0 OR c.sort_time < ? OR (c.sort_time = ? AND c.id < ?))"
                       " ORDER BY c.sort_time DESC, c.id DESC LIMIT ?");
    const PagePosition position = after.value_or(PagePosition{});
    q.bind(userId)
        .bind(typeMask(types))
        .bind(after ? 1 : 0)
        .bind(position.timestamp)
        .bind(position.timestamp)
        .bind(position.id)
        .bind(limit);
    std::vector<int64_t> ids;
    while (q.next()) {
        ids.push_back(q.integer(0));
    }
    return ids;
}

std::vector<ChatChange> ChatStore::changes(int64_t userId, const std::vector<int64_t> &types, int64_t since,
                                           bool includeNotificationChange,
                                           const std::optional<ChangePosition> &after, int limit) {
    // Two-argument MAX compares values within one row. With the chat changed at 50 and the member
    // row at 80, changed is 80 when notification changes count and 50 otherwise, so since = 60
    // finds the chat only in the first case. The id breaks ties, so chats sharing one time can be
    // split across pages.
    auto q =
        tx_.query("SELECT c.id, MAX(c.changed_at, CASE WHEN ? = 1 THEN m.changed_at ELSE 0 END) AS changed,"
                  " c.sort_time FROM conversations c JOIN members m ON m.conversation_id = c.id"
                  " WHERE m.user_id = ? AND c.deleted = 0 AND ((? >> c.type) & 1) = 1 AND changed >= ?"
                  " AND (? = 0 OR changed > ? OR (changed = ? AND c.id > ?))"
                  " ORDER BY changed, c.id LIMIT ?");
    const ChangePosition position = after.value_or(ChangePosition{});
    q.bind(includeNotificationChange ? 1 : 0)
        .bind(userId)
        .bind(typeMask(types))
        .bind(since)
        .bind(after ? 1 : 0)
        .bind(position.changedAt)
        .bind(position.changedAt)
        .bind(position.id)
        .bind(limit);
    std::vector<ChatChange> found;
    while (q.next()) {
        found.push_back({q.integer(0), q.integer(1), q.integer(2)});
    }
    return found;
}

// Adds no members; the chat sorts by its creation time until setSortTime() raises it.
int64_t ChatStore::create(int64_t type, const std::string &name, const std::optional<std::string> &picture,
                          int64_t now) {
    tx_.query("INSERT INTO conversations (type, name, picture, created, sort_time, changed_at)"
              " VALUES (?, ?, ?, ?, ?, ?)")
        .bind(type)
        .bind(name)
        .bind(picture)
        .bind(now)
        .bind(now)
        .bind(now)
        .run();
    return tx_.lastInsertId();
}

// position is one past the chat's highest, or 1 for the first member, so members() returns them in
// joining order. An insert that breaks a uniqueness rule is ignored and leaves the existing row
// alone. ?1 is used twice but bound once. The chat's own changed_at is not set.
void ChatStore::addMember(int64_t chatId, int64_t userId, int64_t now) {
    tx_.query("INSERT OR IGNORE INTO members (conversation_id, user_id, position, changed_at)"
              " VALUES (?1, ?2, (SELECT COALESCE(MAX(position), 0) + 1 FROM members WHERE conversation_id = "
              "?1), ?3)")
        .bind(chatId)
        .bind(userId)
        .bind(now)
        .run();
}

// Leaves no stamp: the member row is gone and the chat's changed_at is untouched. touch() is what
// stamps the chat.
void ChatStore::removeMember(int64_t chatId, int64_t userId) {
    tx_.query("DELETE FROM members WHERE conversation_id = ? AND user_id = ?")
        .bind(chatId)
        .bind(userId)
        .run();
}

void ChatStore::rename(int64_t chatId, const std::string &name, int64_t now) {
    tx_.query("UPDATE conversations SET name = ?, changed_at = ? WHERE id = ?")
        .bind(name)
        .bind(now)
        .bind(chatId)
        .run();
}

void ChatStore::setPicture(int64_t chatId, const std::optional<std::string> &picture, int64_t now) {
    tx_.query("UPDATE conversations SET picture = ?, changed_at = ? WHERE id = ?")
        .bind(picture)
        .bind(now)
        .bind(chatId)
        .run();
}

// The chat row stays with its flag while its member rows go, so the per-user queries no longer
// reach it.
void ChatStore::markDeleted(int64_t chatId, int64_t now) {
    tx_.query("UPDATE conversations SET deleted = 1, changed_at = ? WHERE id = ?")
        .bind(now)
        .bind(chatId)
        .run();
    tx_.query("DELETE FROM members WHERE conversation_id = ?").bind(chatId).run();
}

void ChatStore::touch(int64_t chatId, int64_t now) {
    tx_.query("UPDATE conversations SET changed_at = ? WHERE id = ?").bind(now).bind(chatId).run();
}

void ChatStore::setSortTime(int64_t chatId, int64_t sortTime, int64_t now) {
    // sort_time only moves forward: at 500, a call with 400 leaves 500, yet changed_at is still
    // set.
    tx_.query("UPDATE conversations SET sort_time = MAX(sort_time, ?), changed_at = ? WHERE id = ?")
        .bind(sortTime)
        .bind(now)
        .bind(chatId)
        .run();
}

// Stamps the member row and not the chat, so changes() takes it into account only when
// notification changes are included.
void ChatStore::markRead(int64_t chatId, int64_t userId, int64_t now) {
    tx_.query("UPDATE members SET unread = 0, silent = 0, changed_at = ? WHERE conversation_id = ? AND "
              "user_id = ?")
        .bind(now)
        .bind(chatId)
        .bind(userId)
        .run();
}

void ChatStore::setMuted(int64_t chatId, int64_t userId, bool muted, int64_t now) {
    tx_.query("UPDATE members SET muted = ?, changed_at = ? WHERE conversation_id = ? AND user_id = ?")
        .bind(muted ? 1 : 0)
        .bind(now)
        .bind(chatId)
        .bind(userId)
        .run();
}

void ChatStore::countNewMessage(int64_t chatId, int64_t senderId, int64_t now) {
    // A comparison yields 1 or 0, so one counter goes up: with muted at 0, unread gains 1 and
    // silent 0. The sender's row keeps its counters and stamp.
    tx_.query(
           "UPDATE members SET unread = unread + (muted = 0), silent = silent + (muted != 0), changed_at = ?"
           " WHERE conversation_id = ? AND user_id != ?")
        .bind(now)
        .bind(chatId)
        .bind(senderId)
        .run();
}

// Overwrites the counts without setting changed_at, so this update alone does not bring the chat
// into changes().
void ChatStore::setCounters(int64_t chatId, int64_t userId, int64_t unread, int64_t silent) {
    tx_.query("UPDATE members SET unread = ?, silent = ? WHERE conversation_id = ? AND user_id = ?")
        .bind(unread)
        .bind(silent)
        .bind(chatId)
        .bind(userId)
        .run();
}
