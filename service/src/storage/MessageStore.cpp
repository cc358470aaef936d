/*
 * Reads and writes the messages and files tables through the caller's Transaction, so nothing here
 * commits. Message reads share one column list and one row reader. page() and changes() continue
 * from a position in the sort order rather than by offset, so rows inserted meanwhile do not shift
 * the pages. Deleting a message only sets a flag and a new change time; find() still returns such
 * rows, and changes() does so on request.
 */
#include "storage/MessageStore.h"

namespace {

// readMessage() reads these by position, so a column added or moved here must be moved there too:
// id is 0, deleted is 10, changed_at is 11.
#define MESSAGE_COLUMNS                                                                                      \
    "id, conversation_id, sender_id, subject, text, sent, quote_id, reply_to_id, action, action_user_id, "   \
    "deleted, "                                                                                              \
    "changed_at"

// The braces fill MessageRecord in the order its fields are declared, so that order matters as
// well.
MessageRecord readMessage(const Query &q) {
    return {q.integer(0), q.optInteger(1), q.integer(2),       q.text(3),
            q.text(4),    q.integer(5),    q.optInteger(6),    q.optInteger(7),
            q.optText(8), q.optInteger(9), q.integer(10) != 0, q.integer(11)};
}

// The column order is spelled out in the SELECTs of attachments() and fileByHash(); all three must
// agree.
FileRecord readFile(const Query &q) {
    return {q.integer(0), q.text(1), q.optInteger(2), q.text(3), q.text(4), q.integer(5), q.optText(6)};
}

} // namespace

std::vector<MessageRecord> MessageStore::readAll(Query &q) {
    std::vector<MessageRecord> messages;
    while (q.next()) {
        messages.push_back(readMessage(q));
    }
    return messages;
}

std::optional<MessageRecord> MessageStore::find(int64_t id) {
    auto q = tx_.query("SELECT " MESSAGE_COLUMNS " FROM messages WHERE id = ?");
    q.bind(id);
    if (q.next()) {
        return readMessage(q);
    }
    return std::nullopt;
}

int64_t MessageStore::insert(const NewMessage &m) {
    // m.sent is bound twice: changed_at starts as the send time, so changes() also finds new
    // messages by time.
    tx_.query("INSERT INTO messages (conversation_id, sender_id, subject, text, sent, quote_id, reply_to_id, "
              "action,"
              " action_user_id, changed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(m.chatId)
        .bind(m.senderId)
        .bind(m.subject)
        .bind(m.text)
        .bind(m.sent)
        .bind(m.quoteId)
        .bind(m.replyToId)
        .bind(m.action)
        .bind(m.actionUserId)
        .bind(m.sent)
        .run();
    return tx_.lastInsertId();
}

// The row stays and changed_at moves to now, which lets changes() report the deletion when deleted
// rows are asked for.
void MessageStore::markDeleted(int64_t id, int64_t now) {
    tx_.query("UPDATE messages SET deleted = 1, changed_at = ? WHERE id = ?").bind(now).bind(id).run();
}

std::vector<MessageRecord> MessageStore::page(int64_t chatId, const std::optional<PagePosition> &before,
                                              int limit) {
    // The flag before the position test is 0 when `before` is empty and switches the test off.
    // Ties in sent are broken by id: after position (100, 7), a row sent at 100 with id 5 follows,
    // one with id 9 does not.
    auto q = tx_.query("SELECT " MESSAGE_COLUMNS " FROM messages"
                       " WHERE conversation_id = ? AND reply_to_id IS NULL AND deleted = 0"
                       " AND (? = 0 OR sent < ? OR (sent = ? AND id < ?))"
                       " ORDER BY sent DESC, id DESC LIMIT ?");
    const PagePosition position = before.value_or(PagePosition{});
    q.bind(chatId)
        .bind(before ? 1 : 0)
        .bind(position.timestamp)
        .bind(position.timestamp)
        .bind(position.id)
        .bind(limit);
    return readAll(q);
}

std::vector<MessageRecord> MessageStore::changes(int64_t chatId, int64_t sinceTime, int64_t sinceId,
                                                 bool includeReplies, bool includeDeleted,
                                                 const std::optional<ChangePosition> &after, int limit) {
    // Rows qualify by a newer id or a recent enough change, then the page continues strictly after
    // the position in (changed_at, id) order. After (200, 4) come (200, 5) and (201, 1), while
    // (200, 4) itself is not repeated.
    auto q = tx_.query("SELECT " MESSAGE_COLUMNS " FROM messages"
                       " WHERE conversation_id = ? AND (id > ? OR changed_at >= ?)"
                       " AND (? = 1 OR reply_to_id IS NULL) AND (? = 1 OR deleted = 0)"
                       " AND (? = 0 OR changed_at > ? OR (changed_at = ? AND id > ?))"
                       " ORDER BY changed_at, id LIMIT ?");
    const ChangePosition position = after.value_or(ChangePosition{});
    q.bind(chatId)
        .bind(sinceId)
        .bind(sinceTime)
        .bind(includeReplies ? 1 : 0)
        .bind(includeDeleted ? 1 : 0)
        .bind(after ? 1 : 0)
        .bind(position.changedAt)
        .bind(position.changedAt)
        .bind(position.id)
        .bind(limit);
    return readAll(q);
}

// Sorted by id alone, so the last id read is enough to continue.
std::vector<MessageRecord> MessageStore::replies(int64_t parentId, int64_t afterId, int limit) {
    auto q = tx_.query("SELECT " MESSAGE_COLUMNS " FROM messages WHERE reply_to_id = ? AND deleted = 0"
                       " AND id > ? ORDER BY id LIMIT ?");
    q.bind(parentId).bind(afterId).bind(limit);
    return readAll(q);
}

ReplyCounts MessageStore::replyCounts(int64_t parentId, size_t maxTexts) {
    ReplyCounts counts;
    // An aggregate without GROUP BY gives one row even when there are no replies; COALESCE then
    // turns the NULL maximum into 0.
    auto total = tx_.query(
        "SELECT COUNT(*), COALESCE(MAX(id), 0) FROM messages WHERE reply_to_id = ? AND deleted = 0");
    total.bind(parentId);
    if (total.next()) {
        counts.total = total.integer(0);
        counts.lastId = total.integer(1);
    }
    // Equal texts are grouped, most frequent first, ties going to the text with the lowest id.
    // Replies A, B, B, A, C with maxTexts 2 give A 2 and B 2, while total stays 5.
    auto byText =
        tx_.query("SELECT text, COUNT(*) AS n, MIN(id) AS first FROM messages"
                  " WHERE reply_to_id = ? AND deleted = 0 GROUP BY text ORDER BY n DESC, first LIMIT ?");
    byText.bind(parentId).bind(static_cast<int64_t>(maxTexts));
    while (byText.next()) {
        counts.byText.emplace_back(byText.text(0), byText.integer(1));
    }
    return counts;
}

// Uses the filter and order of page(), so this is the row its first page starts with.
std::optional<MessageRecord> MessageStore::lastMessage(int64_t chatId) {
    auto q = tx_.query("SELECT " MESSAGE_COLUMNS " FROM messages"
                       " WHERE conversation_id = ? AND reply_to_id IS NULL AND deleted = 0"
                       " ORDER BY sent DESC, id DESC LIMIT 1");
    q.bind(chatId);
    if (q.next()) {
        return readMessage(q);
    }
    return std::nullopt;
}

// Counterpart of lastMessage(): a live reply counts as a reaction here, whatever its text.
std::optional<MessageRecord> MessageStore::lastReaction(int64_t chatId) {
    auto q = tx_.query("SELECT " MESSAGE_COLUMNS " FROM messages"
                       " WHERE conversation_id = ? AND reply_to_id IS NOT NULL AND deleted = 0"
                       " ORDER BY sent DESC, id DESC LIMIT 1");
    q.bind(chatId);
    if (q.next()) {
        return readMessage(q);
    }
    return std::nullopt;
}

std::vector<FileRecord> MessageStore::attachments(int64_t messageId) {
    // The id decides between files with the same position.
    auto q = tx_.query("SELECT id, hash, message_id, filename, content_type, size, image_ext FROM files"
                       " WHERE message_id = ? ORDER BY position, id");
    q.bind(messageId);
    std::vector<FileRecord> files;
    while (q.next()) {
        files.push_back(readFile(q));
    }
    return files;
}

std::optional<FileRecord> MessageStore::fileByHash(const std::string &hash) {
    auto q = tx_.query("SELECT id, hash, message_id, filename, content_type, size, image_ext FROM files"
                       " WHERE hash = ?");
    q.bind(hash);
    if (q.next()) {
        return readFile(q);
    }
    return std::nullopt;
}

void MessageStore::addFile(const FileRecord &file, int position) {
    // file.id is left out, so the id in the passed record has no effect.
    tx_.query("INSERT INTO files (hash, message_id, position, filename, content_type, size, image_ext)"
              " VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(file.hash)
        .bind(file.messageId)
        .bind(position)
        .bind(file.filename)
        .bind(file.contentType)
        .bind(file.size)
        .bind(file.imageExt)
        .run();
}
