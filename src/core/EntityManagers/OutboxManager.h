#pragma once

#include "Files/SelectedFile.h"
#include "Net/Response.h"
#include "Store/StoreRecords.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>

#include <chrono>
#include <optional>

// Messages the user sent that the service has not confirmed yet. A message is written to the
// account's outbox (synced to the disk) before the composer lets go of it, and stays there until
// the service's answer names it. Each chat sends its messages one at a time, oldest first, every
// post carrying the entry's id as its Idempotency-Key.
//
// An attempt whose answer never came (a time-out, a reset, a kill) is settled before anything is
// sent again: the chat's newest messages are read and a message of ours with the same contents,
// newer than what the chat held before the first attempt, counts as this one. Only a read that got
// through and found nothing lets the message go out again; a service that honours the key would
// answer the first message anyway.
class OutboxManager : public QObject {
    Q_OBJECT

public:
    static OutboxManager &defaultManager();

    // Writes the message ahead (the files read and copied) and starts sending it. False when it
    // could not be kept: the caller keeps the text then. Throws FileReadError when a file cannot be
    // read. Without an open account the message is kept in memory only.
    QCoro::Task<bool> enqueue(qint64 chatId, QString text, std::optional<qint64> quoteId,
                              std::optional<qint64> replyToId, QList<SelectedFile> files);

    // Oldest first.
    QList<OutboxEntry> entries(qint64 chatId) const;
    // Messages that would be lost if the account's files went now.
    qsizetype unsentCount() const { return _entries.size(); }

    // The entries the store kept from an earlier run. They show at once; they go out at resume().
    void restore(const QList<OutboxEntry> &entries);
    // The service can be reached (a login, a poll that got through): sends what waits.
    void resume();
    // A message the service refused goes out again.
    void retry(const QString &localId);
    // A message the service refused is given up.
    void remove(const QString &localId);
    // At sign-out, or when another user signs in: forgets every entry (the store wipes or closes
    // its own files); sends under way stop. A new sign-in of the same user keeps them.
    void clear();

    // An attempt without an answer is left this long before the chat is read to settle it: the
    // service may still be storing it.
    void setSettleDelay(std::chrono::milliseconds delay) { _settleDelay = delay; }

signals:
    void entriesChanged(qint64 chatId);
    // The service's answer replaced an entry with this message.
    void entrySent(qint64 chatId, const QString &localId, qint64 messageId);

private:
    enum class Settled { sent, absent, unknown };

    QCoro::Task<> drain(qint64 chatId);
    QCoro::Task<Settled> settle(const OutboxEntry &entry);
    QCoro::Task<bool> fillWatermark(OutboxEntry &entry);
    QCoro::Task<Response> post(OutboxEntry entry);
    // Keeps the entry's new state in memory and on disk; false when the disk refused it.
    QCoro::Task<bool> save(OutboxEntry entry);
    void finish(const OutboxEntry &entry, const QJsonObject &message);
    void replace(const OutboxEntry &entry);
    const OutboxEntry *nextToSend(qint64 chatId) const;
    const OutboxEntry *find(const QString &localId) const;
    bool attemptedRecently(const QString &localId) const;
    // Tries the chat again once the entry's attempt has had its time.
    void settleLater(qint64 chatId, const QString &localId);

    QList<OutboxEntry> _entries;
    // Files of entries that only memory holds (no account open).
    QHash<QString, QList<SelectedFile>> _memoryFiles;
    QSet<qint64> _draining;
    // Local id → when its last attempt started (milliseconds of the monotonic clock).
    QHash<QString, qint64> _attemptStarted;
    // Chat id → ids of messages already settled for entries: a later entry never takes them.
    QHash<qint64, QSet<qint64>> _settledIds;
    std::chrono::milliseconds _settleDelay{std::chrono::seconds(5)};
    // Grows at sign-out: a drain of the earlier session stops.
    quint64 _generation = 0;
};
