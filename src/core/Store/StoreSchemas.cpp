#include "Store/StoreSchemas.h"

namespace {
// Records are kept as the service's JSON, read again by the same reader as an answer; only the
// columns that order or select rows are taken out of it. The text index keeps no copy of the texts
// (they are in the JSON already): it is told what to forget from the row it indexed.
const char *const cacheVersion1 = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;
CREATE TABLE chat(id INTEGER PRIMARY KEY, sort_key INTEGER NOT NULL, json BLOB NOT NULL);
CREATE INDEX chat_by_sort_key ON chat(sort_key DESC, id DESC);
CREATE TABLE user(id INTEGER PRIMARY KEY, json BLOB NOT NULL);
CREATE TABLE notification(id INTEGER PRIMARY KEY, json BLOB NOT NULL);
CREATE TABLE event(id INTEGER PRIMARY KEY, json BLOB NOT NULL);
CREATE TABLE message(chat_id INTEGER NOT NULL, id INTEGER NOT NULL, sent_ts INTEGER, json BLOB NOT NULL,
                     PRIMARY KEY(chat_id, id)) WITHOUT ROWID;
CREATE INDEX message_by_time ON message(chat_id, sent_ts DESC, id DESC);
CREATE VIRTUAL TABLE message_text USING fts5(text, content = '', tokenize = 'unicode61 remove_diacritics 2');
)sql";

const char *const outboxVersion1 = R"sql(
CREATE TABLE draft(chat_id INTEGER PRIMARY KEY, text TEXT NOT NULL, quote_id INTEGER,
                   updated_ms INTEGER NOT NULL);
CREATE TABLE outbox(local_id TEXT PRIMARY KEY, chat_id INTEGER NOT NULL, text TEXT NOT NULL,
                    quote_id INTEGER, reply_to_id INTEGER, attachments BLOB, created_ms INTEGER NOT NULL,
                    state TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, watermark INTEGER,
                    server_id INTEGER, last_error TEXT);
CREATE INDEX outbox_by_chat ON outbox(chat_id, created_ms);
)sql";
} // namespace

const SchemaSteps &StoreSchemas::cache() {
    static const SchemaSteps steps{cacheVersion1};
    return steps;
}

const SchemaSteps &StoreSchemas::outbox() {
    static const SchemaSteps steps{outboxVersion1};
    return steps;
}
