#pragma once

#include "Files/SelectedFile.h"
#include "Store/CacheDatabase.h"
#include "Store/OutboxDatabase.h"
#include "Store/PendingWrites.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Owns an account's files on the storage thread; every call below runs there. Writes wait in
// memory and go to disk together: the cache's at most every 200 ms (or at once when many have
// gathered), the outbox's as soon as the calls queued with them have arrived.
class StorageWorker : public QObject {
    Q_OBJECT

public:
    static constexpr int cacheFlushDelayMs = 200;
    static constexpr int cacheFlushAtRecords = 500;

    explicit StorageWorker(QObject *parent = nullptr);

    // Opens (or creates) the files of the account directory and reads what a start shows. Nothing
    // is written before this read: writes queued behind it wait for it.
    StartSnapshot open(const QString &directory);
    bool isOpen() const { return !_directory.isEmpty(); }

    void putRecords(CachedKind kind, const QList<CachedRecord> &records);
    void removeRecords(CachedKind kind, const QList<qint64> &ids);
    void putMessages(const QList<CachedMessage> &messages);
    void removeMessages(qint64 chatId, const QList<qint64> &ids);
    void setMeta(const QString &key, const QByteArray &value);
    void saveDraft(const StoredDraft &draft);
    using EntryWritten = std::function<void(std::optional<OutboxEntry>)>;
    // Copies the chosen files into the account's directory and queues the entry with them; the
    // chat's draft ends with it. `written` is called once the entry is on disk (synced), with
    // nothing when it could not all be kept. Entries queued together share one transaction.
    void addOutboxEntry(OutboxEntry entry, const QList<SelectedFile> &files, EntryWritten written);
    bool updateOutboxEntry(const OutboxEntry &entry);
    // The entry and its copied files.
    void removeOutboxEntry(const QString &localId);

    QList<CachedRecord> records(CachedKind kind);
    QList<CachedMessage> newestMessages(qint64 chatId, int limit);
    QList<qint64> searchMessages(const QString &query, int limit);
    QList<CachedMessage> searchChatMessages(qint64 chatId, const QString &query, int limit);
    QList<CachedMessage> searchAllMessages(const QString &query, int limit);
    std::optional<QByteArray> meta(const QString &key);

    // Writes whatever waits.
    void flush();
    // Flushes and closes the files.
    void close();
    // Closes without writing what waits, and deletes the account's files.
    bool wipe();

private:
    bool copyFiles(OutboxEntry &entry, const QList<SelectedFile> &files);
    void flushCache();
    void flushOutbox();
    void scheduleCacheFlush();
    void scheduleOutboxFlush();

    QString _directory;
    CacheDatabase _cache;
    OutboxDatabase _outbox;
    PendingCacheWrites _pendingCache;
    PendingOutboxWrites _pendingOutbox;
    // One per entry of _pendingOutbox, in the same order.
    QList<EntryWritten> _entriesWritten;
    QTimer _cacheTimer;
    QTimer _outboxTimer;
};
