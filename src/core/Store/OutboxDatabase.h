#pragma once

#include "Store/PendingWrites.h"
#include "Store/SqliteConnection.h"
#include "Store/StoreRecords.h"

#include <memory>

// The file of what exists nowhere else. It is never moved aside or started anew: one written by a
// later version of the program is opened read-only, one that cannot be opened is left untouched
// (and this run keeps its drafts in memory only).
class OutboxDatabase {
public:
    // False when the file cannot be used this run.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return _connection != nullptr; }
    bool readOnly() const { return _connection && _connection->readOnly(); }

    QList<StoredDraft> drafts();
    // Oldest first.
    QList<OutboxEntry> entries();
    // Each in one transaction synced to the disk. False when the entry could not be written (or
    // the file is read-only).
    bool updateEntry(const OutboxEntry &entry);
    bool removeEntry(const QString &localId);
    // One transaction, synced to the disk before it returns. Does nothing when read-only. False
    // when it was not written.
    bool write(const PendingOutboxWrites &writes);

private:
    static void insertEntry(sqlite3 *db, const OutboxEntry &entry);

    std::unique_ptr<SqliteConnection> _connection;
};
