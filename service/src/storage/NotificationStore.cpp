/*
 * Reads and writes notifications and the tasks they may refer to, inside the caller's Transaction.
 * page() walks a user's visible notifications in one of two orders, changedSince() serves updates
 * that may include the hidden types, and count() counts rows or groups of them. The SQL spells out
 * the hidden range itself, so it must stay in step with isHiddenNotificationType(). Optional
 * filters are flags bound into fixed SQL text, so their combinations share a cached statement.
 */
#include "storage/NotificationStore.h"

namespace {

// readNotification() reads these by position, from id at 0 to changed_at at 10; keep both in the
// same order.
#define NOTIFICATION_COLUMNS                                                                                 \
    "id, user_id, creator_id, type, status, created, message_id, task_id, ref_object_id, "                   \
    "listener_message_id, "                                                                                  \
    "changed_at"

NotificationRecord readNotification(const Query &q) {
    return {q.integer(0),    q.integer(1),    q.optInteger(2), q.integer(3),    q.integer(4), q.integer(5),
            q.optInteger(6), q.optInteger(7), q.optInteger(8), q.optInteger(9), q.integer(10)};
}

std::vector<NotificationRecord> readAll(Query &q) {
    std::vector<NotificationRecord> out;
    while (q.next()) {
        out.push_back(readNotification(q));
    }
    return out;
}

} // namespace

std::optional<NotificationRecord> NotificationStore::find(int64_t id) {
    auto q = tx_.query("SELECT " NOTIFICATION_COLUMNS " FROM notifications WHERE id = ?");
    q.bind(id);
    if (q.next()) {
        return readNotification(q);
    }
    return std::nullopt;
}

std::vector<NotificationRecord> NotificationStore::page(int64_t userId, bool includeTasks, bool orderByStatus,
                                                        const std::optional<NotificationPosition> &after,
                                                        int limit) {
    // The defaults merely fill the placeholders when `after` is empty; the flag bound as 0 then
    // switches the position test off.
    const NotificationPosition p = after.value_or(NotificationPosition{});
    if (orderByStatus) {
        // Status rises while created and id fall, so the position test mixes directions. After
        // status 0, created 100, id 7 come (0, 100, 5), (0, 90, 9) and (1, 500, 8), but not (0,
        // 110, 8).
        auto q = tx_.query(
            "SELECT " NOTIFICATION_COLUMNS " FROM notifications"
            " WHERE user_id = ? AND NOT (type BETWEEN 1001 AND 1098) AND (? = 1 OR task_id IS NULL)"
            " AND (? = 0 OR status > ? OR (status = ? AND (created < ? OR (created = ? AND id < ?))))"
            " ORDER BY status, created DESC, id DESC LIMIT ?");
        q.bind(userId)
            .bind(includeTasks ? 1 : 0)
            .bind(after ? 1 : 0)
            .bind(p.status)
            .bind(p.status)
            .bind(p.timestamp)
            .bind(p.timestamp)
            .bind(p.id)
            .bind(limit);
        return readAll(q);
    }
    // Here p.status plays no part: the page continues with a smaller created, or an equal one and
    // a smaller id.
    auto q =
        tx_.query("SELECT " NOTIFICATION_COLUMNS " FROM notifications"
                  " WHERE user_id = ? AND NOT (type BETWEEN 1001 AND 1098) AND (? = 1 OR task_id IS NULL)"
                  " AND (? = 0 OR created < ? OR (created = ? AND id < ?))"
                  " ORDER BY created DESC, id DESC LIMIT ?");
    q.bind(userId)
        .bind(includeTasks ? 1 : 0)
        .bind(after ? 1 : 0)
        .bind(p.timestamp)
        .bind(p.timestamp)
        .bind(p.id)
        .bind(limit);
    return readAll(q);
}

std::vector<NotificationRecord> NotificationStore::changedSince(int64_t userId, bool includeTasks,
                                                                bool includeHidden, int64_t since) {
    // There is no limit, and the time bound is inclusive: a caller passing the last changed_at it
    // saw gets those rows again rather than missing others of the same moment.
    auto q = tx_.query("SELECT " NOTIFICATION_COLUMNS " FROM notifications"
                       " WHERE user_id = ? AND changed_at >= ? AND (? = 1 OR task_id IS NULL)"
                       " AND (? = 1 OR NOT (type BETWEEN 1001 AND 1098))"
                       " ORDER BY created DESC, id DESC");
    q.bind(userId).bind(since).bind(includeTasks ? 1 : 0).bind(includeHidden ? 1 : 0);
    return readAll(q);
}

int64_t NotificationStore::count(int64_t userId, bool includeTasks, std::optional<int64_t> status,
                                 bool grouped) {
    // Ungrouped, the id puts each row in its own group. Grouped, the id gives way to a constant
    // and rows merge when listener_message_id, ref_object_id and status agree, with NULLs counting
    // as equal. Three rows with the same two ids and statuses 0, 0 and 1 count as 3 ungrouped and
    // 2 grouped. An empty status binds NULL, which turns the status filter off.
    auto q = tx_.query(
        "SELECT COUNT(*) FROM (SELECT 1 FROM notifications"
        " WHERE user_id = ? AND NOT (type BETWEEN 1001 AND 1098) AND (? = 1 OR task_id IS NULL)"
        " AND (? IS NULL OR status = ?)"
        " GROUP BY CASE WHEN ? = 1 THEN '' ELSE id END, CASE WHEN ? = 1 THEN listener_message_id END,"
        " CASE WHEN ? = 1 THEN ref_object_id END, status)");
    q.bind(userId)
        .bind(includeTasks ? 1 : 0)
        .bind(status)
        .bind(status)
        .bind(grouped ? 1 : 0)
        .bind(grouped ? 1 : 0)
        .bind(grouped ? 1 : 0);
    // COUNT(*) yields one row even when nothing matches, so the result of next() needs no test.
    q.next();
    return q.integer(0);
}

std::vector<int64_t> NotificationStore::usersNotifiedAbout(int64_t messageId) {
    // Combines users notified about the message itself with those notified about a task whose main
    // message it is. UNION drops duplicates, so a user reached both ways appears once.
    auto q =
        tx_.query("SELECT DISTINCT user_id FROM notifications"
                  " WHERE message_id = ? AND NOT (type BETWEEN 1001 AND 1098)"
                  " UNION SELECT DISTINCT n.user_id FROM notifications n JOIN tasks t ON t.id = n.task_id"
                  " WHERE t.main_message_id = ?");
    q.bind(messageId).bind(messageId);
    std::vector<int64_t> users;
    while (q.next()) {
        users.push_back(q.integer(0));
    }
    return users;
}

// n.id is ignored and the id given by the table is returned. Status is stored as passed, so a
// hiddenSignal() goes in as read.
int64_t NotificationStore::insert(const NotificationRecord &n) {
    tx_.query("INSERT INTO notifications (user_id, creator_id, type, status, created, message_id, task_id,"
              " ref_object_id, listener_message_id, changed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(n.userId)
        .bind(n.creatorId)
        .bind(n.type)
        .bind(n.status)
        .bind(n.created)
        .bind(n.messageId)
        .bind(n.taskId)
        .bind(n.refObjectId)
        .bind(n.listenerMessageId)
        .bind(n.changedAt)
        .run();
    return tx_.lastInsertId();
}

std::optional<TaskRecord> NotificationStore::task(int64_t id) {
    auto q = tx_.query("SELECT id, title, main_message_id FROM tasks WHERE id = ?");
    q.bind(id);
    if (q.next()) {
        return TaskRecord{q.integer(0), q.text(1), q.optInteger(2)};
    }
    return std::nullopt;
}

// An empty mainMessageId is stored as NULL, which equals no id, so usersNotifiedAbout() does not
// reach users through such a task.
int64_t NotificationStore::insertTask(const std::string &title, std::optional<int64_t> mainMessageId) {
    tx_.query("INSERT INTO tasks (title, main_message_id) VALUES (?, ?)")
        .bind(title)
        .bind(mainMessageId)
        .run();
    return tx_.lastInsertId();
}
