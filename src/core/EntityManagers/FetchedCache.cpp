/*
 * Filters what goes into the local cache: each write first asks writableStore, which gives none
 * while the store is closed or a Replay lives. The original JSON is stored next to the few values
 * the cache needs for lookup and order.
 */
#include "EntityManagers/FetchedCache.h"

#include "Entities/IListEntity.h"
#include "Entities/Message.h"
#include "Store/LocalStore.h"

#include <QJsonDocument>

namespace {
// A count instead of a flag, so that nested replays block writing until the last one ends. It is a
// plain int and needs all callers on one thread.
int replays = 0;

LocalStore *writableStore() {
    LocalStore &store = LocalStore::defaultStore();
    return store.isOpen() && replays == 0 ? &store : nullptr;
}

QByteArray compact(const QJsonObject &json) {
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}
} // namespace

namespace FetchedCache {

Replay::Replay() {
    ++replays;
}

Replay::~Replay() {
    --replays;
}

void keep(CachedKind kind, const IListEntity &entity, const QJsonObject &json) {
    LocalStore *store = writableStore();
    if (!store || entity.id() <= 0)
        return;
    CachedRecord record;
    record.id = entity.id();
    record.json = compact(json);
    // An entity without a sort time is stored with 0.
    record.sortKey = entity.sortTimestamp().value_or(0);
    store->putRecords(kind, {record});
}

void forget(CachedKind kind, qint64 id) {
    if (LocalStore *store = writableStore())
        store->removeRecords(kind, {id});
}

void keepMessage(qint64 chatId, const Message &message, const QJsonObject &json) {
    LocalStore *store = writableStore();
    if (!store || chatId <= 0 || message.id() <= 0 || message.isReply())
        return;
    if (message.isDeleted()) {
        store->removeMessages(chatId, {message.id()});
        return;
    }
    CachedMessage cached;
    cached.chatId = chatId;
    cached.id = message.id();
    cached.sentTimestamp = message.sentTimestamp();
    cached.json = compact(json);
    store->putMessages({cached});
}

} // namespace FetchedCache
