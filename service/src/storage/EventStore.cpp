/*
 * Keeps calendar events in one table and each user's standing to them in another, joining the two
 * whenever an event is read, so a record is one user's view of it. An event must be inserted first
 * and its id passed to invite, because the joins return nothing without a matching event_users
 * row. Writes stamp changed_at, which changedSince compares with the time it is given.
 */
#include "storage/EventStore.h"

namespace {

// readEvent picks these columns by position, so their order must match both it and the fields of
// EventRecord. MAX with two arguments works per row in SQLite: an event changed at 100 whose user
// row changed at 120 reads as 120.
#define EVENT_COLUMNS                                                                                        \
    "e.id, e.title, e.description, e.location, e.start, e.end, e.all_day, e.creator_id, e.message_id, "      \
    "MAX(e.changed_at, u.changed_at), u.status"

EventRecord readEvent(const Query &q) {
    return {q.integer(0),    q.text(1),       q.optText(2),      q.optText(3),
            q.optInteger(4), q.optInteger(5), q.integer(6) != 0, q.optInteger(7),
            q.optInteger(8), q.integer(9),    q.integer(10)};
}

std::vector<EventRecord> readAll(Query &q) {
    std::vector<EventRecord> out;
    while (q.next()) {
        out.push_back(readEvent(q));
    }
    return out;
}

} // namespace

// An event counts until its end, or its start if it has no end: at now = 150, one running from 100
// to 200 stays, one with only start 100 drops out. Events without a start stay and come first,
// since SQLite sorts NULL lowest.
std::vector<EventRecord> EventStore::current(int64_t userId, int64_t now, bool includeDeclined, int limit) {
    auto q = tx_.query("SELECT " EVENT_COLUMNS " FROM events e JOIN event_users u ON u.event_id = e.id"
                       " WHERE u.user_id = ? AND u.status != 6 AND (? = 1 OR u.status != 4)"
                       " AND (e.start IS NULL OR COALESCE(e.end, e.start) >= ?)"
                       " ORDER BY e.start, e.id LIMIT ?");
    q.bind(userId).bind(includeDeclined ? 1 : 0).bind(now).bind(limit);
    return readAll(q);
}

// Only status 4 is filtered, so removals (6) are reported even when declined events are left out.
std::vector<EventRecord> EventStore::changedSince(int64_t userId, int64_t since, bool includeDeclined) {
    auto q = tx_.query("SELECT " EVENT_COLUMNS " FROM events e JOIN event_users u ON u.event_id = e.id"
                       " WHERE u.user_id = ? AND (e.changed_at >= ? OR u.changed_at >= ?)"
                       " AND (? = 1 OR u.status != 4) ORDER BY e.start, e.id");
    q.bind(userId).bind(since).bind(since).bind(includeDeclined ? 1 : 0);
    return readAll(q);
}

std::optional<EventRecord> EventStore::find(int64_t eventId, int64_t userId) {
    auto q = tx_.query("SELECT " EVENT_COLUMNS " FROM events e JOIN event_users u ON u.event_id = e.id"
                       " WHERE e.id = ? AND u.user_id = ?");
    q.bind(eventId).bind(userId);
    if (q.next()) {
        return readEvent(q);
    }
    return std::nullopt;
}

std::vector<int64_t> EventStore::invitedUsers(int64_t eventId) {
    auto q = tx_.query("SELECT user_id FROM event_users WHERE event_id = ? ORDER BY user_id");
    q.bind(eventId);
    std::vector<int64_t> users;
    while (q.next()) {
        users.push_back(q.integer(0));
    }
    return users;
}

int64_t EventStore::insert(const EventRecord &e) {
    tx_.query("INSERT INTO events (title, description, location, start, end, all_day, creator_id, message_id,"
              " changed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(e.title)
        .bind(e.description)
        .bind(e.location)
        .bind(e.start)
        .bind(e.end)
        .bind(e.allDay ? 1 : 0)
        .bind(e.creatorId)
        .bind(e.messageId)
        .bind(e.changedAt)
        .run();
    return tx_.lastInsertId();
}

// The upsert relies on the primary key (event_id, user_id): inviting again replaces the status and
// time instead of adding a row.
void EventStore::invite(int64_t eventId, int64_t userId, int64_t status, int64_t now) {
    tx_.query("INSERT INTO event_users (event_id, user_id, status, changed_at) VALUES (?, ?, ?, ?)"
              " ON CONFLICT (event_id, user_id) DO UPDATE SET status = excluded.status,"
              " changed_at = excluded.changed_at")
        .bind(eventId)
        .bind(userId)
        .bind(status)
        .bind(now)
        .run();
}

// The rows stay, marked 6, so that changedSince can still report the removal to the users
// concerned.
void EventStore::remove(int64_t eventId, int64_t now) {
    tx_.query("UPDATE event_users SET status = 6, changed_at = ? WHERE event_id = ?")
        .bind(now)
        .bind(eventId)
        .run();
    tx_.query("UPDATE events SET changed_at = ? WHERE id = ?").bind(now).bind(eventId).run();
}
