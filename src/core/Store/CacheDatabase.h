#pragma once

#include "Store/PendingWrites.h"
#include "Store/SqliteConnection.h"
#include "Store/StoreRecords.h"

#include <memory>
#include <utility>

// The rebuildable cache file. Whatever is wrong with it (damaged, unreadable, from a later version,
// a step that fails) it is moved aside and started anew: the service has everything it held.
class CacheDatabase {
public:
    // The newest this many messages of a chat are kept.
    static constexpr int messagesKeptPerChat = 500;

    // Opens or creates the file; true when it had to be started anew.
    bool open(const QString &path);
    // Whether the file was started anew since the last call (at open or when a read met damage).
    bool takeRebuilt() { return std::exchange(_rebuilt, false); }
    void close();
    bool isOpen() const { return _connection != nullptr; }

    QList<CachedRecord> chats();
    QList<CachedRecord> records(CachedKind kind);
    // Newest first.
    QList<CachedMessage> newestMessages(qint64 chatId, int limit);
    // Ids of messages whose text matches the full-text query, newest first.
    QList<qint64> searchMessages(const QString &query, int limit);
    // The chat's messages whose text matches the full-text query, newest first.
    QList<CachedMessage> searchChatMessages(qint64 chatId, const QString &query, int limit);
    // The messages of every chat whose text matches, newest (by id) first.
    QList<CachedMessage> searchAllMessages(const QString &query, int limit);
    std::optional<QByteArray> meta(const QString &key);

    // Everything in one transaction, then the chats that got messages are trimmed.
    void write(const PendingCacheWrites &writes);

    // Runs a read or write; a damaged file is started anew and `fallback` returned.
    template <typename Result, typename Operation> Result guarded(Operation operation, Result fallback);

private:
    void start();
    void rebuild(const char *why);

    QString _path;
    std::unique_ptr<SqliteConnection> _connection;
    bool _rebuilt = false;
};

template <typename Result, typename Operation>
Result CacheDatabase::guarded(Operation operation, Result fallback) {
    if (!_connection)
        return fallback;
    try {
        return operation();
    } catch (const SqliteError &error) {
        if (!error.meansDamagedFile())
            throw;
        rebuild(error.what());
        return fallback;
    }
}
