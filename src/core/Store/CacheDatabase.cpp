/*
 * Keeps chats, users, notifications, events and messages in one SQLite file, with each read and
 * write wrapped in guarded(). open() connects through start(); if that throws, rebuild() moves the
 * file aside and calls start() once more. While there is no connection guarded() answers with the
 * fallback, and it sends damage met later to rebuild() as well. Message text is indexed by
 * explicit statements, so each change to message rows is paired with one to message_text, and the
 * old text is taken out while the row still holds it.
 */
#include "Store/CacheDatabase.h"

#include "Logging/LogCategories.h"
#include "Store/AccountFiles.h"
#include "Store/StoreSchemas.h"

namespace {
// Returns fixed names only, so callers can splice them into SQL text, where a table name cannot be
// bound as a parameter.
const char *tableOf(CachedKind kind) {
    switch (kind) {
    case CachedKind::chat:
        return "chat";
    case CachedKind::user:
        return "user";
    case CachedKind::notification:
        return "notification";
    case CachedKind::event:
        return "event";
    }
    Q_UNREACHABLE();
}

// The text a row gave the index; forgetting it needs exactly that text again.
#define INDEXED_TEXT "ifnull(json_extract(CAST(json AS TEXT), '$.text'), '')"

void writeRecords(SqliteConnection &db, CachedKind kind,
                  const QHash<qint64, std::optional<CachedRecord>> &byId) {
    const QByteArray table = tableOf(kind);
    // Only chats have a sort_key, so their statement takes three parameters and the others two;
    // the bind chains below must match.
    const QByteArray upsertSql = kind == CachedKind::chat
                                     ? "INSERT OR REPLACE INTO chat(id, sort_key, json) VALUES(?, ?, ?)"
                                     : "INSERT OR REPLACE INTO " + table + "(id, json) VALUES(?, ?)";
    SqliteStatement upsert(db.handle(), upsertSql.constData());
    SqliteStatement remove(db.handle(), ("DELETE FROM " + table + " WHERE id = ?").constData());
    for (auto entry = byId.begin(); entry != byId.end(); ++entry) {
        // An entry without a record stands for a deletion, so one batch can mix changed and
        // removed ids.
        if (!entry.value()) {
            remove.bind(1, entry.key()).run();
        } else if (kind == CachedKind::chat) {
            upsert.bind(1, entry.key()).bind(2, entry.value()->sortKey).bind(3, entry.value()->json).run();
        } else {
            upsert.bind(1, entry.key()).bind(2, entry.value()->json).run();
        }
    }
    if (kind == CachedKind::chat) {
        // A chat that is gone takes its messages along.
        SqliteStatement unindex(db.handle(),
                                "INSERT INTO message_text(message_text, rowid, text) SELECT 'delete', "
                                "id, " INDEXED_TEXT " FROM message WHERE chat_id = ?");
        // Must run after unindex for the same chat: with the rows gone, the select that supplies
        // their text would find nothing and the index would keep their entries.
        SqliteStatement orphans(db.handle(), "DELETE FROM message WHERE chat_id = ?");
        for (auto entry = byId.begin(); entry != byId.end(); ++entry) {
            if (!entry.value()) {
                unindex.bind(1, entry.key()).run();
                orphans.bind(1, entry.key()).run();
            }
        }
    }
}

// Takes each message out of the index, then either deletes the row or replaces it and indexes it
// again, and trims the chat once its entries are done. For a message not stored yet, unindex
// selects no row and changes nothing. message_text is addressed by message id alone, so ids must
// be unique across chats, not just within one.
void writeMessages(SqliteConnection &db,
                   const QHash<qint64, QHash<qint64, std::optional<CachedMessage>>> &byChat) {
    SqliteStatement unindex(
        db.handle(), "INSERT INTO message_text(message_text, rowid, text) SELECT 'delete', id, " INDEXED_TEXT
                     " FROM message WHERE chat_id = ? AND id = ?");
    SqliteStatement upsert(db.handle(),
                           "INSERT OR REPLACE INTO message(chat_id, id, sent_ts, json) VALUES(?, ?, ?, ?)");
    SqliteStatement index(db.handle(), "INSERT INTO message_text(rowid, text) SELECT id, " INDEXED_TEXT
                                       " FROM message WHERE chat_id = ? AND id = ?");
    SqliteStatement remove(db.handle(), "DELETE FROM message WHERE chat_id = ? AND id = ?");
    // Shared by both trimming statements so that they pick the same rows. A message without a sent
    // time sorts last, as SQLite ranks NULL lowest, and is therefore trimmed first.
    const char *beyondKept = " FROM message WHERE chat_id = ?1 AND id NOT IN (SELECT id FROM message "
                             "WHERE chat_id = ?1 ORDER BY sent_ts DESC, id DESC LIMIT ?2)";
    SqliteStatement unindexTrimmed(
        db.handle(),
        (QByteArray(
             "INSERT INTO message_text(message_text, rowid, text) SELECT 'delete', id, " INDEXED_TEXT) +
         beyondKept)
            .constData());
    SqliteStatement trim(db.handle(), (QByteArray("DELETE") + beyondKept).constData());
    for (auto chat = byChat.begin(); chat != byChat.end(); ++chat) {
        for (auto entry = chat->begin(); entry != chat->end(); ++entry) {
            // Has to precede the upsert: it reads the text from the stored row, and after a
            // replacement it would tell the index to forget the new text instead of the old.
            unindex.bind(1, chat.key()).bind(2, entry.key()).run();
            if (!entry.value()) {
                remove.bind(1, chat.key()).bind(2, entry.key()).run();
                continue;
            }
            const CachedMessage &message = *entry.value();
            // Stores under message.id, while the old text was looked up by the map's key, so the
            // two must be equal.
            upsert.bind(1, chat.key())
                .bind(2, message.id)
                .bind(3, message.sentTimestamp)
                .bind(4, message.json)
                .run();
            // Reads the text back from the row just written, so the same SQL expression yields it
            // now and when it has to be forgotten.
            index.bind(1, chat.key()).bind(2, message.id).run();
        }
        const qint64 kept = CacheDatabase::messagesKeptPerChat;
        // With 503 messages stored and 500 kept, the three oldest leave the index here and the
        // table in the next statement. The reverse order would leave no rows to take the text
        // from.
        unindexTrimmed.bind(1, chat.key()).bind(2, kept).run();
        trim.bind(1, chat.key()).bind(2, kept).run();
    }
}
} // namespace

// The result says that the file had to be started anew, not that the cache works: if the rebuild
// fails too, this still returns true while isOpen() is false. The flag stays set, so the next
// takeRebuilt() reports the same rebuild.
bool CacheDatabase::open(const QString &path) {
    _path = path;
    _rebuilt = false;
    try {
        start();
    } catch (const std::exception &error) {
        rebuild(error.what());
    }
    return _rebuilt;
}

// Reports failure by throwing and sets _connection only at the end, so a half-prepared database is
// not used by the reads. On a throw the local connection is closed by unwinding, before the
// caller's handler moves the file.
void CacheDatabase::start() {
    _connection.reset();
    if (!AccountFiles::preparePrivateFile(_path))
        throw std::runtime_error("the cache file cannot be created");
    auto connection = std::make_unique<SqliteConnection>(_path, SqliteConnection::Mode::readWrite);
    connection->exec("PRAGMA journal_mode = WAL");
    // Losing the last commits at a power cut costs a fetch, never data of its own.
    connection->exec("PRAGMA synchronous = NORMAL");
    connection->exec("PRAGMA secure_delete = FAST");
    // A schema newer than this code knows is handled like damage: the throw leads to rebuild(),
    // which keeps the file as the .damaged copy.
    if (migrate(*connection, StoreSchemas::cache()) == SchemaState::newer)
        throw std::runtime_error("the cache comes from a later version");
    // Reads the schema: a damaged header shows here; damage further in shows at the first read.
    SqliteStatement probe(connection->handle(), "SELECT count(*) FROM sqlite_schema");
    probe.step();
    _connection = std::move(connection);
}

// Runs inside a catch handler, when the failed operation's statements are already destroyed. The
// connection must close before the files are renamed, or it would go on using the moved database.
// The second start() gets a single try; if it fails the cache stays closed and reads return their
// fallbacks.
void CacheDatabase::rebuild(const char *why) {
    qCWarning(lcStore).noquote() << "the cache is started anew:" << why;
    _rebuilt = true;
    _connection.reset();
    AccountFiles::moveAside(_path);
    try {
        start();
    } catch (const std::exception &error) {
        qCWarning(lcStore).noquote() << "the cache cannot be used:" << error.what();
        _connection.reset();
    }
}

// Later reads and writes do nothing but return their fallback until open() is called again.
void CacheDatabase::close() {
    _connection.reset();
}

// The query yields id, sort_key, json, but the record takes json before the sort key, hence the
// column order 0, 2, 1. The id settles the order of chats with equal sort keys.
QList<CachedRecord> CacheDatabase::chats() {
    return guarded(
        [this] {
            QList<CachedRecord> result;
            SqliteStatement read(_connection->handle(),
                                 "SELECT id, sort_key, json FROM chat ORDER BY sort_key DESC, id DESC");
            while (read.step())
                result.append({read.integer(0), read.blob(2), read.integer(1)});
            return result;
        },
        QList<CachedRecord>());
}

// Chats are handed to chats() because they are ordered by sort_key. The other tables are read by
// id, and their records are built without a sort key.
QList<CachedRecord> CacheDatabase::records(CachedKind kind) {
    if (kind == CachedKind::chat)
        return chats();
    return guarded(
        [this, kind] {
            QList<CachedRecord> result;
            SqliteStatement read(
                _connection->handle(),
                (QByteArray("SELECT id, json FROM ") + tableOf(kind) + " ORDER BY id").constData());
            while (read.step())
                result.append({read.integer(0), read.blob(1)});
            return result;
        },
        QList<CachedRecord>());
}

// Goes by sent time, with the higher id first on a tie and messages without a time last, the same
// order that decides which messages trimming keeps.
QList<CachedMessage> CacheDatabase::newestMessages(qint64 chatId, int limit) {
    return guarded(
        [this, chatId, limit] {
            QList<CachedMessage> result;
            SqliteStatement read(_connection->handle(),
                                 "SELECT id, sent_ts, json FROM message WHERE chat_id = ? "
                                 "ORDER BY sent_ts DESC, id DESC LIMIT ?");
            read.bind(1, chatId).bind(2, qint64(limit));
            while (read.step())
                result.append({chatId, read.integer(0), read.optionalInteger(1), read.blob(2)});
            return result;
        },
        QList<CachedMessage>());
}

// Uses the index alone, whose rowid is the message id, so the newest is the highest id here and
// not the latest sent time. An SQLite error that does not mean a damaged file passes through
// guarded() to the caller.
QList<qint64> CacheDatabase::searchMessages(const QString &query, int limit) {
    return guarded(
        [this, query, limit] {
            QList<qint64> result;
            SqliteStatement read(_connection->handle(),
                                 "SELECT rowid FROM message_text WHERE message_text MATCH ? "
                                 "ORDER BY rowid DESC LIMIT ?");
            read.bind(1, query).bind(2, qint64(limit));
            while (read.step())
                result.append(read.integer(0));
            return result;
        },
        QList<qint64>());
}

// The limit applies after the chat filter, so matches in other chats use up none of it.
QList<CachedMessage> CacheDatabase::searchChatMessages(qint64 chatId, const QString &query, int limit) {
    return guarded(
        [this, chatId, query, limit] {
            QList<CachedMessage> result;
            // The index gives every matching id once; the chat's own rows (a few hundred at most)
            // are then read in their order and kept when they are among them.
            SqliteStatement read(_connection->handle(),
                                 "SELECT id, sent_ts, json FROM message WHERE chat_id = ?1 AND id IN "
                                 "(SELECT rowid FROM message_text WHERE message_text MATCH ?2) "
                                 "ORDER BY sent_ts DESC, id DESC LIMIT ?3");
            read.bind(1, chatId).bind(2, query).bind(3, qint64(limit));
            while (read.step())
                result.append({chatId, read.integer(0), read.optionalInteger(1), read.blob(2)});
            return result;
        },
        QList<CachedMessage>());
}

// Here the limit sits inside the index lookup: with a limit of 50, only the 50 highest matching
// ids are looked up in the message table.
QList<CachedMessage> CacheDatabase::searchAllMessages(const QString &query, int limit) {
    return guarded(
        [this, query, limit] {
            QList<CachedMessage> result;
            // The index gives the newest matching ids; the messages, keyed by chat first, are then
            // found in one pass over the table (about 30 ms for 200,000).
            SqliteStatement read(
                _connection->handle(),
                "SELECT chat_id, id, sent_ts, json FROM message WHERE id IN (SELECT rowid "
                "FROM message_text WHERE message_text MATCH ?1 ORDER BY rowid DESC LIMIT ?2) "
                "ORDER BY id DESC");
            read.bind(1, query).bind(2, qint64(limit));
            while (read.step())
                result.append({read.integer(0), read.integer(1), read.optionalInteger(2), read.blob(3)});
            return result;
        },
        QList<CachedMessage>());
}

// No value can mean that the key is missing, that the cache is closed or that damage was met while
// reading.
std::optional<QByteArray> CacheDatabase::meta(const QString &key) {
    return guarded(
        [this, key]() -> std::optional<QByteArray> {
            SqliteStatement read(_connection->handle(), "SELECT value FROM meta WHERE key = ?");
            read.bind(1, key);
            if (read.step())
                return read.blob(0);
            return std::nullopt;
        },
        std::optional<QByteArray>());
}

// The commit comes last, so an exception in any earlier step skips it. If damage caused the
// exception, guarded() starts a new file but does not repeat the batch; takeRebuilt() then tells
// the caller that the earlier contents are gone.
void CacheDatabase::write(const PendingCacheWrites &writes) {
    guarded(
        [this, &writes] {
            SqliteTransaction transaction(*_connection);
            for (auto kind = writes.records.begin(); kind != writes.records.end(); ++kind)
                writeRecords(*_connection, kind.key(), kind.value());
            // Comes after the records because removing a chat deletes all its message rows, which
            // would include any written earlier in this transaction.
            writeMessages(*_connection, writes.messages);
            SqliteStatement setMeta(_connection->handle(),
                                    "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
            for (auto entry = writes.meta.begin(); entry != writes.meta.end(); ++entry)
                setMeta.bind(1, entry.key()).bind(2, entry.value()).run();
            transaction.commit();
            // guarded() has to return a value of the fallback's type, so the write yields a bool
            // that is not used.
            return true;
        },
        false);
}
