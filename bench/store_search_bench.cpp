// The message search of the local store over 200,000 cached messages (2,000 chats with 100 each,
// records shaped like the service's): a word that a few hundred messages hold, one that a single
// message holds, and a prefix, each for the newest 50 hits; one chat's matching messages with their
// records, and every chat's, as the searches in one chat and in all chats read them. Directly on the
// cache and through the storage thread as the event loop awaits it.
#include "CachedAccount.h"

#include "Store/AccountFiles.h"
#include "Store/CacheDatabase.h"
#include "Store/LocalStore.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int chatCount = 2000;
constexpr int messagesPerChat = 100;
constexpr int hitsShown = 50;
const QString host = QStringLiteral("chat.example.org");
constexpr qint64 userId = 7;

const QStringList words{"slides", "budget", "lunch", "review", "train", "garden", "draft", "photos"};

CachedMessage message(int chatId, int index) {
    const qint64 id = qint64(chatId) * 1000 + index;
    // Every message has common words; one in 8 a topic; a single one the rare word.
    QString text = QStringLiteral("Message %1: see you at ten and bring the %2 please")
                       .arg(id)
                       .arg(words.at(int(id % words.size())));
    if (chatId == chatCount / 2 && index == messagesPerChat / 2)
        text += QStringLiteral(" about the suspension bridge");
    const QByteArray json = QStringLiteral(R"({"id":%1,"text":"%2","sentTimestamp":%3,"senderID":%4})")
                                .arg(id)
                                .arg(text)
                                .arg(1765000000 + id)
                                .arg(index % 5 + 1)
                                .toUtf8();
    return {chatId, id, 1765000000 + id, json};
}

CachedAccount &fixture() {
    static CachedAccount made(
        host, userId, chatCount, messagesPerChat,
        [](int chat) { return QByteArray("{\"id\":") + QByteArray::number(chat) + "}"; }, message);
    return made;
}

void searchDirectly(benchmark::State &state, const QString &query) {
    CacheDatabase cache;
    cache.open(AccountFiles::cachePath(fixture().directory));
    qsizetype hits = 0;
    for (auto _ : state)
        hits = cache.searchMessages(query, hitsShown).size();
    state.counters["hits"] = double(hits);
    state.counters["messages"] = chatCount * messagesPerChat;
}

void BM_SearchCommonWord(benchmark::State &state) {
    searchDirectly(state, QStringLiteral("budget"));
}
BENCHMARK(BM_SearchCommonWord)->Unit(benchmark::kMillisecond);

void BM_SearchRareWord(benchmark::State &state) {
    searchDirectly(state, QStringLiteral("bridge"));
}
BENCHMARK(BM_SearchRareWord)->Unit(benchmark::kMillisecond);

void BM_SearchPrefixOfEveryMessage(benchmark::State &state) {
    searchDirectly(state, QStringLiteral("mess*"));
}
BENCHMARK(BM_SearchPrefixOfEveryMessage)->Unit(benchmark::kMillisecond);

void BM_SearchAllChatsWithTheirRecords(benchmark::State &state) {
    CacheDatabase cache;
    cache.open(AccountFiles::cachePath(fixture().directory));
    qsizetype hits = 0;
    for (auto _ : state)
        hits = cache.searchAllMessages(QStringLiteral("\"budget\"*"), hitsShown).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchAllChatsWithTheirRecords)->Unit(benchmark::kMillisecond);

void BM_SearchOneChatWithItsRecords(benchmark::State &state) {
    CacheDatabase cache;
    cache.open(AccountFiles::cachePath(fixture().directory));
    qsizetype hits = 0;
    for (auto _ : state)
        hits = cache.searchChatMessages(chatCount / 2, QStringLiteral("\"budget\"*"), hitsShown).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchOneChatWithItsRecords)->Unit(benchmark::kMillisecond);

void BM_SearchThroughTheStorageThread(benchmark::State &state) {
    LocalStore &store = LocalStore::defaultStore();
    store.setRoot(fixture().root.path());
    QCoro::waitFor(store.openAccount(host, userId));
    qsizetype hits = 0;
    for (auto _ : state)
        hits = QCoro::waitFor(store.searchMessages(QStringLiteral("budget"), hitsShown)).size();
    state.counters["hits"] = double(hits);
    store.shutdown();
}
BENCHMARK(BM_SearchThroughTheStorageThread)->Unit(benchmark::kMillisecond);
} // namespace
