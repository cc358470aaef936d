#include "ConversationData.h"
#include "EntityListModel.h"
#include "QuickSwitcherModel.h"

#include <benchmark/benchmark.h>

// What finding a chat by name costs with 2,000 chats: the quick switcher reading the chats when it
// opens (with the rows a popup shows formatted), each typed letter refiltering them, and the same
// letters in the filter field above the chat list.

namespace {
using namespace ConversationData;

constexpr int chatCount = 2000;
constexpr int shownRows = 8;

void prepareChats() {
    static bool prepared = false;
    if (!prepared) {
        signIn();
        storeChats(chatCount);
        prepared = true;
    }
}

void formatRows(const QAbstractItemModel &model, int rows) {
    for (int row = 0; row < std::min(rows, model.rowCount()); ++row) {
        for (int role : model.roleNames().keys()) {
            benchmark::DoNotOptimize(model.data(model.index(row, 0), role));
        }
    }
}

// The letters typed one after another, then taken back: "1", "12", "123", "12", "1", "".
const QStringList typedQueries{"1", "12", "123", "12", "1", ""};

void BM_QuickSwitcherOpensOver2000Chats(benchmark::State &state) {
    prepareChats();
    for (auto _ : state) {
        QuickSwitcherModel model;
        model.reload();
        formatRows(model, shownRows);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["chats"] = chatCount;
}
BENCHMARK(BM_QuickSwitcherOpensOver2000Chats)->Unit(benchmark::kMillisecond);

void BM_QuickSwitcherEachLetterOver2000Chats(benchmark::State &state) {
    prepareChats();
    QuickSwitcherModel model;
    model.reload();
    int next = 0;
    qint64 rowsShown = 0;
    for (auto _ : state) {
        model.setQuery(typedQueries.at(next++ % typedQueries.size()));
        formatRows(model, shownRows);
        rowsShown += model.rowCount();
    }
    state.counters["rows/letter"] = double(rowsShown) / double(state.iterations());
}
BENCHMARK(BM_QuickSwitcherEachLetterOver2000Chats)->Unit(benchmark::kMicrosecond);

void BM_ChatListFilterEachLetterOver2000Chats(benchmark::State &state) {
    prepareChats();
    EntityListModel model;
    model.setKind(EntityListModel::Chats);
    formatRows(model, 30);
    int next = 0;
    for (auto _ : state) {
        model.setFilterText(typedQueries.at(next++ % typedQueries.size()));
        formatRows(model, 30);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ChatListFilterEachLetterOver2000Chats)->Unit(benchmark::kMicrosecond);
} // namespace
