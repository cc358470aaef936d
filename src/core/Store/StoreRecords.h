#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the local store keeps, as plain values that cross between the storage thread and the
// event loop.

enum class CachedKind { chat, user, notification, event };

// A chat, user, notification or event as the service sent it. Chats are listed by sortKey
// (newest activity first).
struct CachedRecord {
    qint64 id = 0;
    QByteArray json;
    qint64 sortKey = 0;
};

// Its "text" is what the search finds it by.
struct CachedMessage {
    qint64 chatId = 0;
    qint64 id = 0;
    std::optional<qint64> sentTimestamp;
    QByteArray json;
};

// An empty text without a quote means no draft.
struct StoredDraft {
    qint64 chatId = 0;
    QString text;
    std::optional<qint64> quoteId;

    bool isEmpty() const { return text.isEmpty() && !quoteId; }
};

// A message written but not yet confirmed by the service. `sending` means an attempt began and
// its outcome is unknown: before another one, the chat is read to see whether it arrived.
enum class OutboxState { pending, sending, failed };

// A copy of a chosen file, kept in the account's directory until the message is sent.
struct OutboxFile {
    QString path;
    QString name;
};

struct OutboxEntry {
    QString localId; // chosen once; the key the service knows the post by
    qint64 chatId = 0;
    QString text;
    std::optional<qint64> quoteId;
    std::optional<qint64> replyToId;
    QList<OutboxFile> files;
    qint64 createdMs = 0;
    OutboxState state = OutboxState::pending;
    int attempts = 0;
    // The newest message id of the chat before the first attempt: only newer ones can be this one.
    std::optional<qint64> watermark;
    QString lastError;
};

// What a start reads before anything else: the chat list, its users, the drafts and the outbox.
struct StartSnapshot {
    bool opened = false;
    QList<CachedRecord> chats;
    QList<CachedRecord> users;
    QList<StoredDraft> drafts;
    // Oldest first.
    QList<OutboxEntry> outbox;
    // The cache could not be read and starts empty.
    bool cacheRebuilt = false;
    // The outbox comes from a later version of the program: read, never written or sent.
    bool outboxReadOnly = false;
};
