#pragma once

#include "Store/StoreRecords.h"

#include <QJsonObject>

class IListEntity;
class Message;

// Hands what the service sent to the account's local cache, as the service sent it, so that a
// later start can show it before the service answers. Writes are queued for the storage thread
// and gathered there; nothing is kept while no account's store is open.
namespace FetchedCache {

// While one lives, what the stores read comes from the cache itself and is not written back.
class Replay {
public:
    Replay();
    ~Replay();
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;
};

void keep(CachedKind kind, const IListEntity &entity, const QJsonObject &json);
void forget(CachedKind kind, qint64 id);

// Replies travel inside their message: only messages of the chat's own line are kept, and a
// deleted one is dropped.
void keepMessage(qint64 chatId, const Message &message, const QJsonObject &json);

} // namespace FetchedCache
