#pragma once

#include "Entities/Message.h"
#include "Store/StoreRecords.h"

#include <QList>
#include <QSet>

// Settling an attempt whose answer never came: was the message stored anyway? Against a service
// that ignores the Idempotency-Key this is the only way to know before sending again.
namespace OutboxReconcile {

// The oldest of `messages` that is this entry's post: sent by `ownUserId`, newer than the
// entry's watermark, with the same trimmed text, quote and file names, and not already settled
// for another entry (`taken`), so that the same text sent twice on purpose stays two messages.
MessagePtr sentCopy(const OutboxEntry &entry, const QList<MessagePtr> &messages, qint64 ownUserId,
                    const QSet<qint64> &taken);

} // namespace OutboxReconcile
