#include "ConversationData.h"
#include "EntityListModel.h"
#include "MessageListModel.h"

#include <benchmark/benchmark.h>

// What the open conversation and the chat list cost when the stores change: one model build over a
// chat of 10,000 messages, one new message, a page of older ones, one chat of 2,000 changed.

namespace {
using namespace ConversationData;

constexpr qint64 storedMessages = 10000;
// About as many rows as a window shows: a view formats only those.
constexpr int visibleRows = 30;

void formatRows(const QAbstractItemModel &model, int rows) {
    for (int row = 0; row < std::min(rows, model.rowCount()); ++row) {
        for (int role : model.roleNames().keys()) {
            benchmark::DoNotOptimize(model.data(model.index(row, 0), role));
        }
    }
}

struct RowSignals {
    int inserted = 0;
    int resets = 0;
    void watch(QAbstractItemModel &model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++inserted; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
};

void prepareConversation() {
    static bool prepared = false;
    if (!prepared) {
        signIn();
        storeMessages(0, storedMessages);
        prepared = true;
    }
}

// The store's order is rebuilt too: the message stored last drops the cached order.
void BM_OpenConversationOf10000(benchmark::State &state) {
    prepareConversation();
    MessageManager &store = MessageManager::defaultManager();
    for (auto _ : state) {
        store.storeSentMessage(chatId, message(storedMessages - 1));
        MessageListModel model;
        model.setChatId(chatId);
        formatRows(model, visibleRows);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_OpenConversationOf10000)->Unit(benchmark::kMillisecond);

void BM_NewMessageIntoAnOpenConversationOf10000(benchmark::State &state) {
    prepareConversation();
    MessageManager &store = MessageManager::defaultManager();
    MessageListModel model;
    model.setChatId(chatId);
    formatRows(model, visibleRows);
    RowSignals counted;
    counted.watch(model);
    static qint64 next = 100000; // across the runs the benchmark makes: every message is new
    for (auto _ : state) {
        store.storeSentMessage(chatId, message(next++));
    }
    state.counters["rowsInserted/msg"] = double(counted.inserted) / double(state.iterations());
    state.counters["resets"] = counted.resets;
}
BENCHMARK(BM_NewMessageIntoAnOpenConversationOf10000)->Unit(benchmark::kMicrosecond);

void BM_OlderPageOf20IntoAnOpenConversation(benchmark::State &state) {
    prepareConversation();
    MessageManager &store = MessageManager::defaultManager();
    MessageListModel model;
    model.setChatId(chatId);
    formatRows(model, visibleRows);
    RowSignals counted;
    counted.watch(model);
    qint64 oldest = -1;
    for (auto _ : state) {
        // Twenty older messages arrive as one answer: stored, then announced together.
        for (int i = 0; i < 19; ++i) {
            store.parseMessage(chatId, message(oldest--));
        }
        store.storeSentMessage(chatId, message(oldest--));
    }
    state.counters["resets"] = counted.resets;
}
BENCHMARK(BM_OlderPageOf20IntoAnOpenConversation)->Unit(benchmark::kMicrosecond);

void BM_OneChatOf2000Changed(benchmark::State &state) {
    static bool prepared = false;
    if (!prepared) {
        signIn();
        storeChats(2000);
        prepared = true;
    }
    ChatManager &chats = ChatManager::defaultManager();
    EntityListModel model;
    model.setKind(EntityListModel::Chats);
    formatRows(model, visibleRows);
    RowSignals counted;
    counted.watch(model);
    qint64 time = 5000000;
    int chat = 1;
    for (auto _ : state) {
        // A new message moves a chat from further down to the top.
        state.PauseTiming();
        QJsonObject json{
            {"id", chat},
            {"type", 1},
            {"name", QStringLiteral("Chat %1").arg(chat)},
            {"chatSortTimestamp", ++time},
            {"lastMessage", QJsonObject{{"id", time}, {"text", "news"}, {"sentTimestamp", time}}}};
        chats.parseChat(json);
        chat = chat % 1900 + 7;
        state.ResumeTiming();
        chats.publishChanges();
    }
    state.counters["resets"] = counted.resets;
}
BENCHMARK(BM_OneChatOf2000Changed)->Unit(benchmark::kMicrosecond);

} // namespace
