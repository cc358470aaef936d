// The local store's read at start: all 2,000 chats of an account plus the newest 50 messages of 20
// of them, from a cache of 2,000 chats with 100 messages each (records shaped like the service's).
// Warm: the files in the page cache, the connection open. Cold: the page cache dropped for the
// files and the files opened again, as at a first start after boot. Through the storage thread:
// the same read as the event loop awaits it. The warm run also gives the size of the cache file.
#include "CachedAccount.h"

#include "Store/AccountFiles.h"
#include "Store/CacheDatabase.h"
#include "Store/LocalStore.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int chatCount = 2000;
constexpr int messagesPerChat = 100;
constexpr int chatsOpened = 20;
constexpr int messagesRead = 50;
const QString host = QStringLiteral("chat.example.org");
constexpr qint64 userId = 7;

QByteArray chatJson(int id) {
    return QStringLiteral(
               R"({"id":%1,"name":"Project group %1","isGroup":true,"memberIDs":[1,2,3,4,5],)"
               R"("unreadMessagesCount":2,"notificationsEnabled":true,"thumbnailURL":"/images/chats/%1.png",)"
               R"("lastMessage":{"id":%2,"text":"See you at ten, and bring the slides please","senderID":3,)"
               R"("sentTimestamp":%3}})")
        .arg(id)
        .arg(id * 1000 + messagesPerChat)
        .arg(1765800000 + id)
        .toUtf8();
}

CachedMessage message(int chatId, int index) {
    const qint64 id = qint64(chatId) * 1000 + index;
    const QString text = QStringLiteral("Message %1: see you at ten, and bring the slides please").arg(id);
    const QByteArray json =
        QStringLiteral(R"({"id":%1,"text":"%2","subject":"","status":"read","sentTimestamp":%3,)"
                       R"("senderID":%4,"replyToID":0,"quoteID":0,"attachments":[],"reactions":[]})")
            .arg(id)
            .arg(text)
            .arg(1765000000 + id)
            .arg(index % 5 + 1)
            .toUtf8();
    return {chatId, id, 1765000000 + id, json};
}

CachedAccount &fixture() {
    static CachedAccount made(host, userId, chatCount, messagesPerChat, chatJson, message);
    return made;
}

qint64 readAtStart(CacheDatabase &cache) {
    qint64 bytes = 0;
    const QList<CachedRecord> chats = cache.chats();
    for (const CachedRecord &chat : chats)
        bytes += chat.json.size();
    for (int index = 0; index < chatsOpened && index < chats.size(); ++index) {
        for (const CachedMessage &one : cache.newestMessages(chats[index].id, messagesRead))
            bytes += one.json.size();
    }
    return bytes;
}

void dropFromPageCache(const QString &path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor >= 0) {
        ::fdatasync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
}

void BM_StoreReadWarm(benchmark::State &state) {
    CacheDatabase cache;
    cache.open(AccountFiles::cachePath(fixture().directory));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = readAtStart(cache);
    state.counters["bytes_read"] = double(bytes);
    // The whole cache of 200,000 messages with their text index, as it lies on disk.
    state.counters["cache_MiB"] =
        double(QFileInfo(AccountFiles::cachePath(fixture().directory)).size()) / (1 << 20);
}
BENCHMARK(BM_StoreReadWarm)->Unit(benchmark::kMillisecond);

void BM_StoreReadCold(benchmark::State &state) {
    const QString path = AccountFiles::cachePath(fixture().directory);
    for (auto _ : state) {
        state.PauseTiming();
        for (const char *suffix : {"", "-wal", "-shm"})
            dropFromPageCache(path + QLatin1String(suffix));
        state.ResumeTiming();
        CacheDatabase cache;
        cache.open(path);
        benchmark::DoNotOptimize(readAtStart(cache));
    }
}
BENCHMARK(BM_StoreReadCold)->Unit(benchmark::kMillisecond)->Iterations(15);

QCoro::Task<qint64> readThroughStore() {
    LocalStore &store = LocalStore::defaultStore();
    QCoro::Task<QList<CachedRecord>> listing = store.records(CachedKind::chat);
    const QList<CachedRecord> chats = co_await std::move(listing);
    qint64 count = chats.size();
    for (int index = 0; index < chatsOpened && index < chats.size(); ++index) {
        QCoro::Task<QList<CachedMessage>> reading = store.newestMessages(chats[index].id, messagesRead);
        count += (co_await std::move(reading)).size();
    }
    co_return count;
}

void BM_StoreReadThroughStorageThread(benchmark::State &state) {
    LocalStore &store = LocalStore::defaultStore();
    store.setRoot(fixture().root.path());
    QCoro::waitFor(store.openAccount(host, userId));
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(readThroughStore()));
    store.shutdown();
}
BENCHMARK(BM_StoreReadThroughStorageThread)->Unit(benchmark::kMillisecond);

} // namespace
