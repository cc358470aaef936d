/*
 * Holds the whole SQLite schema as one script of CREATE statements, to be run before the stores
 * query their tables. Each statement carries IF NOT EXISTS, so running the script again is
 * harmless, but it also means that a column added or altered here does not reach a table that
 * already exists; such a change needs its own ALTER TABLE. Parents come before the tables that
 * refer to them, and a message may refer to another message for quotes and replies. SQLite
 * enforces the REFERENCES clauses only on connections where foreign_keys is on, which by default
 * it is not.
 */
#include "storage/Schema.h"

// Times are integer seconds since the epoch. changed_at columns drive the incremental fetches.
const char *Schema::definition() {
    // The text is a literal, so the pointer stays valid for the whole run and nobody frees it. It
    // holds many statements; sqlite3_prepare would compile just the first, so the runner has to go
    // through all of them. Index columns follow the queries they can serve: messages_by_chat finds
    // one conversation, orders it by sent and lets id settle messages of the same second. The key
    // of members starts with conversation_id, so looking up by user needs members_by_user.
    // Usernames compare by exact bytes, which makes "Anna" and "anna" two users. Idempotency keys
    // are unique per user, not globally.
    return R"sql(
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    picture TEXT,
    account_status TEXT NOT NULL DEFAULT 'active',
    last_online INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    created INTEGER NOT NULL,
    expires INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS conversations (
    id INTEGER PRIMARY KEY,
    type INTEGER NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    picture TEXT,
    created INTEGER NOT NULL,
    sort_time INTEGER NOT NULL,
    changed_at INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS members (
    conversation_id INTEGER NOT NULL REFERENCES conversations(id),
    user_id INTEGER NOT NULL REFERENCES users(id),
    position INTEGER NOT NULL,
    unread INTEGER NOT NULL DEFAULT 0,
    silent INTEGER NOT NULL DEFAULT 0,
    muted INTEGER NOT NULL DEFAULT 0,
    changed_at INTEGER NOT NULL,
    PRIMARY KEY (conversation_id, user_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS members_by_user ON members(user_id);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY,
    conversation_id INTEGER REFERENCES conversations(id),
    sender_id INTEGER NOT NULL REFERENCES users(id),
    subject TEXT NOT NULL DEFAULT '',
    text TEXT NOT NULL DEFAULT '',
    sent INTEGER NOT NULL,
    quote_id INTEGER REFERENCES messages(id),
    reply_to_id INTEGER REFERENCES messages(id),
    action TEXT,
    action_user_id INTEGER REFERENCES users(id),
    deleted INTEGER NOT NULL DEFAULT 0,
    changed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_chat ON messages(conversation_id, sent, id);
CREATE INDEX IF NOT EXISTS messages_by_change ON messages(conversation_id, changed_at);
CREATE INDEX IF NOT EXISTS messages_by_parent ON messages(reply_to_id);
CREATE TABLE IF NOT EXISTS files (
    id INTEGER PRIMARY KEY,
    hash TEXT NOT NULL UNIQUE,
    message_id INTEGER REFERENCES messages(id),
    position INTEGER NOT NULL DEFAULT 0,
    filename TEXT NOT NULL,
    content_type TEXT NOT NULL,
    size INTEGER NOT NULL,
    image_ext TEXT
);
CREATE INDEX IF NOT EXISTS files_by_message ON files(message_id, position);
CREATE TABLE IF NOT EXISTS tasks (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL,
    main_message_id INTEGER REFERENCES messages(id)
);
CREATE TABLE IF NOT EXISTS notifications (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    creator_id INTEGER REFERENCES users(id),
    type INTEGER NOT NULL,
    status INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL,
    message_id INTEGER REFERENCES messages(id),
    task_id INTEGER REFERENCES tasks(id),
    ref_object_id INTEGER,
    listener_message_id INTEGER,
    changed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS notifications_by_user ON notifications(user_id, created, id);
CREATE INDEX IF NOT EXISTS notifications_by_change ON notifications(user_id, changed_at);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL,
    description TEXT,
    location TEXT,
    start INTEGER,
    end INTEGER,
    all_day INTEGER NOT NULL DEFAULT 0,
    creator_id INTEGER REFERENCES users(id),
    message_id INTEGER REFERENCES messages(id),
    changed_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS event_users (
    event_id INTEGER NOT NULL REFERENCES events(id),
    user_id INTEGER NOT NULL REFERENCES users(id),
    status INTEGER NOT NULL,
    changed_at INTEGER NOT NULL,
    PRIMARY KEY (event_id, user_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS event_users_by_user ON event_users(user_id, changed_at);
CREATE TABLE IF NOT EXISTS idempotency_keys (
    user_id INTEGER NOT NULL REFERENCES users(id),
    key TEXT NOT NULL,
    message_id INTEGER NOT NULL REFERENCES messages(id),
    created INTEGER NOT NULL,
    PRIMARY KEY (user_id, key)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS idempotency_keys_by_age ON idempotency_keys(created);
)sql";
}
