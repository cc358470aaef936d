/*
 * Passes storage requests from the callers to one StorageWorker that lives on its own thread.
 * Plain writes go through post(), which returns at once; most requests with an answer go through
 * onStorageThread(), whose future the coroutine awaits. Both queue to the same worker, so work
 * starts in the order of the calls, and a read comes after the writes requested before it. The
 * coroutines take their arguments by value because they can outlive the call that started them.
 */
#include "Store/LocalStore.h"

#include "Logging/LogCategories.h"
#include "Store/AccountFiles.h"
#include "Store/StorageWorker.h"

#include <QCoro/QCoroFuture>
#include <QDeadlineTimer>
#include <QFuture>
#include <QPromise>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <type_traits>

LocalStore &LocalStore::defaultStore() {
    static LocalStore store;
    return store;
}

LocalStore::~LocalStore() {
    shutdown();
}

QString LocalStore::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/accounts");
}

// Creates the thread and the worker on first use, and again after shutdown(), which clears both
// pointers. No lock guards this, so the callers have to share one thread.
StorageWorker *LocalStore::worker() {
    if (!_worker) {
        _thread = new QThread;
        _thread->setObjectName(QStringLiteral("storage"));
        _worker = new StorageWorker;
        _worker->moveToThread(_thread);
        _thread->start();
    }
    return _worker;
}

// The queued lambda shares ownership of the promise, which keeps it alive until the work has run,
// long after this function has returned. An exception from the work travels through the future and
// is thrown again where that is awaited.
template <typename Work> auto LocalStore::onStorageThread(Work work) {
    using Result = std::invoke_result_t<Work, StorageWorker &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    StorageWorker *target = worker();
    QMetaObject::invokeMethod(
        target,
        [promise, target, work = std::move(work)]() mutable {
            try {
                // QPromise<void> has no addResult(), so work without a result is only run.
                if constexpr (std::is_void_v<Result>) {
                    work(*target);
                } else {
                    promise->addResult(work(*target));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            // Reached after success and after an exception alike; without it the awaiting
            // coroutine would not resume.
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

// For work whose end nobody awaits through a future. With no account open it is dropped silently.
template <typename Work> void LocalStore::post(Work work) {
    if (!isOpen())
        return;
    StorageWorker *target = worker();
    QMetaObject::invokeMethod(
        target, [target, work = std::move(work)] { work(*target); }, Qt::QueuedConnection);
}

QCoro::Task<StartSnapshot> LocalStore::openAccount(QString serviceHost, qint64 userId) {
    // Without a root, the default snapshot is returned and no thread is started.
    if (_root.isEmpty())
        co_return StartSnapshot();
    const QString directory = root() + QLatin1Char('/') + AccountFiles::directoryName(serviceHost, userId);
    _accountDirectory = directory;
    QFuture<StartSnapshot> opening =
        onStorageThread([directory](StorageWorker &storage) { return storage.open(directory); });
    const StartSnapshot snapshot = co_await opening;
    // Another openAccount() may have run during the wait. If account A fails after B was
    // requested, _accountDirectory already names B and must stay, so only the directory set by
    // this call is cleared.
    if (!snapshot.opened && _accountDirectory == directory)
        _accountDirectory.clear();
    co_return snapshot;
}

// Writes posted earlier are ahead in the queue and run before the close. Without a worker there is
// nothing to close, and none is created for it.
QCoro::Task<> LocalStore::closeAccount() {
    if (!_worker)
        co_return;
    _accountDirectory.clear();
    QFuture<void> closing = onStorageThread([](StorageWorker &storage) { storage.close(); });
    co_await closing;
}

QCoro::Task<bool> LocalStore::wipeAccount() {
    // With no account open this counts as success, though nothing is deleted.
    if (!isOpen())
        co_return true;
    // Cleared before the wait, because clearing it afterwards could erase the directory of an
    // account opened in the meantime.
    _accountDirectory.clear();
    QFuture<bool> wiping = onStorageThread([](StorageWorker &storage) { return storage.wipe(); });
    const bool wiped = co_await wiping;
    if (!wiped)
        qCWarning(lcStore) << "the account's files could not all be deleted";
    co_return wiped;
}

void LocalStore::putRecords(CachedKind kind, QList<CachedRecord> records) {
    post([kind, records = std::move(records)](StorageWorker &storage) { storage.putRecords(kind, records); });
}

void LocalStore::removeRecords(CachedKind kind, QList<qint64> ids) {
    post([kind, ids = std::move(ids)](StorageWorker &storage) { storage.removeRecords(kind, ids); });
}

void LocalStore::putMessages(QList<CachedMessage> messages) {
    post([messages = std::move(messages)](StorageWorker &storage) { storage.putMessages(messages); });
}

void LocalStore::removeMessages(qint64 chatId, QList<qint64> ids) {
    post([chatId, ids = std::move(ids)](StorageWorker &storage) { storage.removeMessages(chatId, ids); });
}

void LocalStore::setMeta(QString key, QByteArray value) {
    post([key = std::move(key), value = std::move(value)](StorageWorker &storage) {
        storage.setMeta(key, value);
    });
}

void LocalStore::saveDraft(StoredDraft draft) {
    post([draft = std::move(draft)](StorageWorker &storage) { storage.saveDraft(draft); });
}

// The worker hands the written entry to a callback instead of returning it, so a promise links the
// two: the coroutine resumes once the callback has finished it, even if that is after the posted
// work has returned.
QCoro::Task<std::optional<OutboxEntry>> LocalStore::addOutboxEntry(OutboxEntry entry,
                                                                   QList<SelectedFile> files) {
    if (!isOpen())
        co_return std::nullopt;
    auto promise = std::make_shared<QPromise<std::optional<OutboxEntry>>>();
    QFuture<std::optional<OutboxEntry>> adding = promise->future();
    promise->start();
    post([promise, entry = std::move(entry), files = std::move(files)](StorageWorker &storage) {
        storage.addOutboxEntry(entry, files, [promise](std::optional<OutboxEntry> written) {
            promise->addResult(std::move(written));
            promise->finish();
        });
    });
    co_return co_await adding;
}

// Awaited, unlike removeOutboxEntry(), so the caller learns whether the update succeeded; false
// also when no account is open.
QCoro::Task<bool> LocalStore::updateOutboxEntry(OutboxEntry entry) {
    if (!isOpen())
        co_return false;
    QFuture<bool> updating = onStorageThread(
        [entry = std::move(entry)](StorageWorker &storage) { return storage.updateOutboxEntry(entry); });
    co_return co_await updating;
}

void LocalStore::removeOutboxEntry(QString localId) {
    post([localId = std::move(localId)](StorageWorker &storage) { storage.removeOutboxEntry(localId); });
}

// Like the other reads below, this does not check isOpen(): the request reaches the worker even
// with no account open, and starts its thread if needed.
QCoro::Task<QList<CachedRecord>> LocalStore::records(CachedKind kind) {
    QFuture<QList<CachedRecord>> reading =
        onStorageThread([kind](StorageWorker &storage) { return storage.records(kind); });
    co_return co_await reading;
}

QCoro::Task<QList<CachedMessage>> LocalStore::newestMessages(qint64 chatId, int limit) {
    QFuture<QList<CachedMessage>> reading = onStorageThread(
        [chatId, limit](StorageWorker &storage) { return storage.newestMessages(chatId, limit); });
    co_return co_await reading;
}

QCoro::Task<QList<CachedMessage>> LocalStore::searchChatMessages(qint64 chatId, QString query, int limit) {
    QFuture<QList<CachedMessage>> reading =
        onStorageThread([chatId, query = std::move(query), limit](StorageWorker &storage) {
            return storage.searchChatMessages(chatId, query, limit);
        });
    co_return co_await reading;
}

QCoro::Task<QList<CachedMessage>> LocalStore::searchAllMessages(QString query, int limit) {
    QFuture<QList<CachedMessage>> reading =
        onStorageThread([query = std::move(query), limit](StorageWorker &storage) {
            return storage.searchAllMessages(query, limit);
        });
    co_return co_await reading;
}

QCoro::Task<QList<qint64>> LocalStore::searchMessages(QString query, int limit) {
    QFuture<QList<qint64>> reading =
        onStorageThread([query = std::move(query), limit](StorageWorker &storage) {
            return storage.searchMessages(query, limit);
        });
    co_return co_await reading;
}

QCoro::Task<std::optional<QByteArray>> LocalStore::meta(QString key) {
    QFuture<std::optional<QByteArray>> reading =
        onStorageThread([key = std::move(key)](StorageWorker &storage) { return storage.meta(key); });
    co_return co_await reading;
}

// Queues the close behind all earlier work, so the time limit has to cover that work too. With no
// thread running it returns true at once, so the destructor can call it after an explicit
// shutdown.
bool LocalStore::shutdown(std::chrono::milliseconds limit) {
    if (!_thread)
        return true;
    _accountDirectory.clear();
    StorageWorker *target = _worker;
    QMetaObject::invokeMethod(
        target,
        [target] {
            target->close();
            // Quitting from inside the queue, after close() has returned, keeps the event loop
            // alive until the earlier requests have run.
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (!_thread->wait(QDeadlineTimer(limit))) {
        // The process ends anyway; the files stay consistent, only the last writes may be missing.
        qCWarning(lcStore) << "the store did not finish writing in time";
        // Neither object is deleted: the thread is still running, and destroying a running QThread
        // aborts the process, while the worker is still in use on it.
        _thread = nullptr;
        _worker = nullptr;
        return false;
    }
    // The thread has ended, so nothing else uses the worker and it can be deleted from this
    // thread.
    delete _worker;
    delete _thread;
    _worker = nullptr;
    _thread = nullptr;
    return true;
}
