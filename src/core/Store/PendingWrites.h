#pragma once

#include "Store/StoreRecords.h"

#include <QHash>
#include <QSet>

#include <optional>

// Writes waiting for the next flush. Only the last write per record counts: a chat updated ten
// times between two flushes is written once. An empty value removes the record.
struct PendingCacheWrites {
    QHash<CachedKind, QHash<qint64, std::optional<CachedRecord>>> records;
    // Chat id → message id → the message, or removal.
    QHash<qint64, QHash<qint64, std::optional<CachedMessage>>> messages;
    QHash<QString, QByteArray> meta;

    bool isEmpty() const { return records.isEmpty() && messages.isEmpty() && meta.isEmpty(); }
    qsizetype size() const;
};

// New outbox entries go with the drafts: a burst of sends is one transaction. An entry ends its
// chat's draft, so queueing it puts an empty draft in the queue, which a later save replaces.
struct PendingOutboxWrites {
    QHash<qint64, StoredDraft> drafts;
    QList<OutboxEntry> entries;

    bool isEmpty() const { return drafts.isEmpty() && entries.isEmpty(); }
};
