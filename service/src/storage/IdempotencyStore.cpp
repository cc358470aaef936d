/*
 * Looks up and stores message ids in idempotency_keys by user and key; rows older than a cutoff
 * given by the caller are ignored on lookup and deleted on store.
 */
#include "storage/IdempotencyStore.h"

std::optional<int64_t> IdempotencyStore::messageOf(int64_t userId, const std::string &key,
                                                   int64_t notBefore) {
    auto q =
        tx_.query("SELECT message_id FROM idempotency_keys WHERE user_id = ? AND key = ? AND created >= ?");
    q.bind(userId).bind(key).bind(notBefore);
    if (!q.next()) {
        return std::nullopt;
    }
    return q.integer(0);
}

void IdempotencyStore::remember(int64_t userId, const std::string &key, int64_t messageId, int64_t now,
                                int64_t notBefore) {
    // Deletes strictly below notBefore, the complement of the >= in messageOf(): with a cutoff of
    // 100, a row created at 100 survives and can still be found.
    tx_.query("DELETE FROM idempotency_keys WHERE created < ?").bind(notBefore).run();
    tx_.query(
           "INSERT OR REPLACE INTO idempotency_keys (user_id, key, message_id, created) VALUES (?, ?, ?, ?)")
        .bind(userId)
        .bind(key)
        .bind(messageId)
        .bind(now)
        .run();
}
