/*
 * Gathers cache and outbox writes in memory and hands them to the two databases in batches,
 * started by single-shot timers. A write enters a pending queue and schedules a flush, which swaps
 * the queue out before writing it. Reads of the cache flush first, so they go through the same
 * path. open() sets the directory that the rest depends on. close() writes what is queued, while
 * wipe() drops it and deletes the files.
 */
#include "Store/StorageWorker.h"

#include "Files/PrivateDirectory.h"
#include "Logging/LogCategories.h"
#include "Store/AccountFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

StorageWorker::StorageWorker(QObject *parent)
    : QObject(parent)
    , _cacheTimer(this)
    , _outboxTimer(this) {
    _cacheTimer.setSingleShot(true);
    _cacheTimer.setInterval(cacheFlushDelayMs);
    _outboxTimer.setSingleShot(true);
    // Fires when control returns to the event loop, so messages sent in one go share a transaction
    // and its sync to the disk.
    _outboxTimer.setInterval(0);
    connect(&_cacheTimer, &QTimer::timeout, this, &StorageWorker::flushCache);
    connect(&_outboxTimer, &QTimer::timeout, this, &StorageWorker::flushOutbox);
}

StartSnapshot StorageWorker::open(const QString &directory) {
    // Writes the previous account's queues to its own files before the directory changes.
    close();
    StartSnapshot snapshot;
    if (const auto refused = PrivateDirectory::ensure(directory)) {
        qCWarning(lcStore).noquote() << "the account's files cannot be kept:" << *refused;
        // _directory is still empty here, so the worker stays closed.
        return snapshot;
    }
    _directory = directory;
    // The result does not stop the start: with an unusable outbox, drafts() and entries() give
    // empty lists.
    _outbox.open(AccountFiles::outboxPath(directory));
    _cache.open(AccountFiles::cachePath(directory));
    snapshot.outboxReadOnly = _outbox.readOnly();
    snapshot.drafts = _outbox.drafts();
    snapshot.outbox = _outbox.entries();
    snapshot.chats = _cache.chats();
    snapshot.users = _cache.records(CachedKind::user);
    // Damage met by the reads starts the cache anew as well; what was read before it is dropped.
    snapshot.cacheRebuilt = _cache.takeRebuilt();
    if (snapshot.cacheRebuilt) {
        snapshot.chats.clear();
        snapshot.users.clear();
    }
    snapshot.opened = true;
    qCDebug(lcStore).noquote() << "store opened:" << snapshot.chats.size() << "chats,"
                               << snapshot.drafts.size() << "drafts";
    return snapshot;
}

// Inserting replaces whatever waits for the same id, a removal included: put 7, remove 7, put 7
// leaves one write.
void StorageWorker::putRecords(CachedKind kind, const QList<CachedRecord> &records) {
    auto &byId = _pendingCache.records[kind];
    for (const CachedRecord &record : records)
        byId.insert(record.id, record);
    scheduleCacheFlush();
}

// An id is queued even when no write waits for it, because its record may already be in the file.
void StorageWorker::removeRecords(CachedKind kind, const QList<qint64> &ids) {
    auto &byId = _pendingCache.records[kind];
    // Emptied in place rather than by inserting std::nullopt: g++ 12 reads copying an empty optional
    // into the hash as a read of an uninitialised record, and warns.
    for (const qint64 id : ids)
        byId[id].reset();
    scheduleCacheFlush();
}

// Grouped message by message, as one list may span several chats.
void StorageWorker::putMessages(const QList<CachedMessage> &messages) {
    for (const CachedMessage &message : messages)
        _pendingCache.messages[message.chatId].insert(message.id, message);
    scheduleCacheFlush();
}

void StorageWorker::removeMessages(qint64 chatId, const QList<qint64> &ids) {
    auto &byId = _pendingCache.messages[chatId];
    for (const qint64 id : ids)
        byId[id].reset(); // in place, as in removeRecords()
    scheduleCacheFlush();
}

void StorageWorker::setMeta(const QString &key, const QByteArray &value) {
    _pendingCache.meta.insert(key, value);
    scheduleCacheFlush();
}

// One draft waits per chat. A later one also replaces the empty draft that addOutboxEntry()
// queues, so text typed after sending is kept.
void StorageWorker::saveDraft(const StoredDraft &draft) {
    _pendingOutbox.drafts.insert(draft.chatId, draft);
    scheduleOutboxFlush();
}

void StorageWorker::addOutboxEntry(OutboxEntry entry, const QList<SelectedFile> &files,
                                   EntryWritten written) {
    // Copying comes last in the condition, so no file is touched when the outbox cannot take the
    // entry. On refusal `written` is called at once with nothing; otherwise flushOutbox() or
    // wipe() calls it later.
    if (!isOpen() || _outbox.readOnly() || !copyFiles(entry, files)) {
        // Copying may have stopped at the second of three files; the copies already made go too.
        if (isOpen())
            QDir(AccountFiles::outboxFilesPath(_directory, entry.localId)).removeRecursively();
        written(std::nullopt);
        return;
    }
    _pendingOutbox.drafts.insert(entry.chatId, StoredDraft{entry.chatId, QString(), std::nullopt});
    // The entry and its callback are appended together, because flushOutbox() pairs the two lists
    // by index.
    _pendingOutbox.entries.append(entry);
    _entriesWritten.append(std::move(written));
    scheduleOutboxFlush();
}

// Points entry.files at copies in the entry's own directory, so a chosen file that is later
// changed, moved or deleted does not affect the message. Needs entry.localId set, as it names that
// directory. On failure the caller clears up.
bool StorageWorker::copyFiles(OutboxEntry &entry, const QList<SelectedFile> &files) {
    entry.files.clear();
    if (files.isEmpty())
        return true;
    const QString directory = AccountFiles::outboxFilesPath(_directory, entry.localId);
    if (const auto refused = PrivateDirectory::ensure(directory)) {
        qCWarning(lcStore).noquote() << "the message's files cannot be kept:" << *refused;
        return false;
    }
    for (qsizetype index = 0; index < files.size(); ++index) {
        const SelectedFile &file = files.at(index);
        const QString name = QFileInfo(file.path).fileName(); // the caller passes the bare name
        // Copies are named by position, so two chosen files both called photo.jpg become 0 and 1
        // without a clash. The real name is kept only in the entry.
        const QString copy = directory + QLatin1Char('/') + QString::number(index);
        QFile target(copy);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcStore).noquote() << "the message's file cannot be copied:" << target.errorString();
            return false;
        }
        // Set before the content is written, while the file is still empty.
        target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray bytes;
        // Bytes held in memory take precedence; then the path serves only for the name.
        if (file.data) {
            bytes = *file.data;
        } else {
            QFile source(file.path);
            if (!source.open(QIODevice::ReadOnly)) {
                qCWarning(lcStore).noquote() << "a chosen file cannot be read:" << source.errorString();
                return false;
            }
            bytes = source.readAll();
        }
        // QFile buffers, so a full disk may show only at the flush. Both results are needed to
        // know that the bytes were handed to the system.
        if (target.write(bytes) != bytes.size() || !target.flush()) {
            qCWarning(lcStore).noquote() << "the message's file cannot be copied:" << target.errorString();
            return false;
        }
        entry.files.append({copy, name});
    }
    return true;
}

// Written straight away rather than queued, so the result tells whether the change was stored.
bool StorageWorker::updateOutboxEntry(const OutboxEntry &entry) {
    return isOpen() && _outbox.updateEntry(entry);
}

void StorageWorker::removeOutboxEntry(const QString &localId) {
    if (!isOpen())
        return;
    // The row goes before the files: a stop between the two leaves unused copies, not an entry
    // whose files are gone.
    _outbox.removeEntry(localId);
    QDir(AccountFiles::outboxFilesPath(_directory, localId)).removeRecursively();
}

QList<CachedRecord> StorageWorker::records(CachedKind kind) {
    flush(); // a read sees every write made before it
    return _cache.records(kind);
}

QList<CachedMessage> StorageWorker::newestMessages(qint64 chatId, int limit) {
    flush();
    return _cache.newestMessages(chatId, limit);
}

QList<CachedMessage> StorageWorker::searchChatMessages(qint64 chatId, const QString &query, int limit) {
    flush();
    // The flush stays outside, as flushCache() handles its own errors; what is caught here comes
    // from the search.
    try {
        return _cache.searchChatMessages(chatId, query, limit);
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "search refused:" << error.what(); // a malformed query
        return {};
    }
}

QList<CachedMessage> StorageWorker::searchAllMessages(const QString &query, int limit) {
    flush();
    try {
        return _cache.searchAllMessages(query, limit);
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "search refused:" << error.what(); // a malformed query
        return {};
    }
}

QList<qint64> StorageWorker::searchMessages(const QString &query, int limit) {
    flush();
    try {
        return _cache.searchMessages(query, limit);
    } catch (const SqliteError &error) {
        qCWarning(lcStore).noquote() << "search refused:" << error.what(); // a malformed query
        return {};
    }
}

std::optional<QByteArray> StorageWorker::meta(const QString &key) {
    flush();
    return _cache.meta(key);
}

// Below the threshold a running timer is left alone, not restarted, so a steady stream of changes
// cannot keep putting the flush off.
void StorageWorker::scheduleCacheFlush() {
    if (!isOpen())
        return;
    if (_pendingCache.size() >= cacheFlushAtRecords)
        _cacheTimer.start(0);
    else if (!_cacheTimer.isActive())
        _cacheTimer.start();
}

void StorageWorker::scheduleOutboxFlush() {
    if (isOpen() && !_outboxTimer.isActive())
        _outboxTimer.start();
}

void StorageWorker::flushCache() {
    _cacheTimer.stop();
    // While the cache is not open the queue is kept, and close() clears it.
    if (_pendingCache.isEmpty() || !_cache.isOpen())
        return;
    try {
        // The queue is emptied before the write starts, so a batch that fails is not tried again.
        _cache.write(std::exchange(_pendingCache, {}));
    } catch (const std::exception &error) {
        // A full disk or a lock held too long: the cache misses these until they are fetched again.
        qCWarning(lcStore).noquote() << "the cache was not written:" << error.what();
    }
}

void StorageWorker::flushOutbox() {
    _outboxTimer.stop();
    if (_pendingOutbox.isEmpty())
        return;
    // Both lists are taken out before any callback runs, so a callback that queues another message
    // adds to fresh lists and not to the ones being walked.
    const PendingOutboxWrites writes = std::exchange(_pendingOutbox, {});
    const QList<EntryWritten> written = std::exchange(_entriesWritten, {});
    const bool kept = _outbox.write(writes);
    for (qsizetype index = 0; index < written.size(); ++index) {
        const OutboxEntry &entry = writes.entries.at(index);
        // Without a stored entry nothing refers to the copied files, so they are deleted.
        if (!kept)
            QDir(AccountFiles::outboxFilesPath(_directory, entry.localId)).removeRecursively();
        written.at(index)(kept ? std::optional(entry) : std::nullopt);
    }
}

// The outbox goes first, as it holds what cannot be fetched again.
void StorageWorker::flush() {
    flushOutbox();
    flushCache();
}

void StorageWorker::close() {
    // Must come before the directory is cleared, because flushOutbox() uses it to delete the files
    // of entries that were not stored.
    flush();
    // Writes queued while no account or no cache was open are still here; they must not reach the
    // next account's files.
    _pendingCache = {};
    _pendingOutbox = {};
    _entriesWritten.clear();
    _cache.close();
    _outbox.close();
    _directory.clear();
}

bool StorageWorker::wipe() {
    // Copied because _directory is cleared before the files are deleted.
    const QString directory = _directory;
    _cacheTimer.stop();
    _outboxTimer.stop();
    _pendingCache = {};
    _pendingOutbox = {};
    // Each waiting caller still gets an answer, so none is left awaiting a write that will not
    // come.
    for (const EntryWritten &written : std::exchange(_entriesWritten, {}))
        written(std::nullopt); // wiped before they were written
    // Closed before the deletion, since some systems refuse to delete open files.
    _cache.close();
    _outbox.close();
    _directory.clear();
    // With no account open there is nothing to delete, which counts as success.
    return directory.isEmpty() || AccountFiles::remove(directory);
}
