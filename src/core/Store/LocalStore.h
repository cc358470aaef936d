#pragma once

#include "Files/SelectedFile.h"
#include "Store/StoreRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

class QThread;
class StorageWorker;

// The signed-in account's files on disk, reached from the event loop. Every disk access runs on
// one storage thread of its own; calls here only hand work over (writes) or await its result
// (reads), so the window never waits for the disk.
//
// Writes go nowhere while no account is open.
class LocalStore : public QObject {
    Q_OBJECT

public:
    static LocalStore &defaultStore();
    ~LocalStore() override;

    // Where the accounts' directories are made. Until a program sets it, the store keeps nothing.
    void setRoot(const QString &root) { _root = root; }
    const QString &root() const { return _root; }
    // Below the user's data directory.
    static QString defaultRoot();
    // The directory of the open account, or empty.
    QString accountDirectory() const { return _accountDirectory; }
    bool isOpen() const { return !_accountDirectory.isEmpty(); }

    // Opens the account's files (closing another account's first) and reads what a start shows.
    QCoro::Task<StartSnapshot> openAccount(QString serviceHost, qint64 userId);
    // Writes what waits and closes the files.
    QCoro::Task<> closeAccount();
    // Deletes the open account's files; what waited to be written is dropped.
    QCoro::Task<bool> wipeAccount();

    void putRecords(CachedKind kind, QList<CachedRecord> records);
    void removeRecords(CachedKind kind, QList<qint64> ids);
    void putMessages(QList<CachedMessage> messages);
    void removeMessages(qint64 chatId, QList<qint64> ids);
    void setMeta(QString key, QByteArray value);
    void saveDraft(StoredDraft draft);
    // Write-ahead of a message: done, synced, when the task completes. Nothing when no account is
    // open or the outbox cannot take it.
    QCoro::Task<std::optional<OutboxEntry>> addOutboxEntry(OutboxEntry entry, QList<SelectedFile> files);
    QCoro::Task<bool> updateOutboxEntry(OutboxEntry entry);
    void removeOutboxEntry(QString localId);

    QCoro::Task<QList<CachedRecord>> records(CachedKind kind);
    QCoro::Task<QList<CachedMessage>> newestMessages(qint64 chatId, int limit);
    QCoro::Task<QList<qint64>> searchMessages(QString query, int limit);
    // The chat's cached messages whose text matches the full-text query, newest first; none for a
    // malformed query or while no account is open.
    QCoro::Task<QList<CachedMessage>> searchChatMessages(qint64 chatId, QString query, int limit);
    // The same over every chat, newest (by id) first.
    QCoro::Task<QList<CachedMessage>> searchAllMessages(QString query, int limit);
    QCoro::Task<std::optional<QByteArray>> meta(QString key);

    // At quit: writes what waits, closes the files and ends the storage thread, waiting at most
    // `limit`. False when the thread did not finish in time.
    bool shutdown(std::chrono::milliseconds limit = std::chrono::seconds(1));

private:
    LocalStore() = default;
    StorageWorker *worker();
    template <typename Work> auto onStorageThread(Work work);
    // A write: handed over only while an account is open.
    template <typename Work> void post(Work work);

    QString _root;
    QString _accountDirectory;
    QThread *_thread = nullptr;
    StorageWorker *_worker = nullptr;
};
