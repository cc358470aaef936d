// A burst of 1,000 sent messages over 20 chats through the outbox, as the event loop sees it: each
// send is written ahead to the account's outbox on the storage thread and completes when its
// transaction is on disk. Two ways of handing them over: all queued at once (the loop takes them
// in one stretch, the worst case), and one a turn of the loop, as sends from the window arrive.
// Reported: the longest stretch in which the event loop could not run (a 1 ms precise timer
// measures the gaps between its ticks) and the time from the first send until the last one is on
// disk. No service is reachable, as in a burst written offline: the outbox only tries, once per
// chat, and waits.
#include "EntityManagers/OutboxManager.h"
#include "Net/Request.h"
#include "Store/LocalStore.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int messageCount = 1000;
constexpr int chatCount = 20;

QCoro::Task<> sendOne(int index, int *done) {
    const qint64 chatId = 1 + index % chatCount;
    const QString text =
        QStringLiteral("Burst message %1: see you at ten, and bring the slides please").arg(index);
    QCoro::Task<bool> writing =
        OutboxManager::defaultManager().enqueue(chatId, text, std::nullopt, std::nullopt, {});
    co_await std::move(writing);
    ++*done;
}

enum class Handing { allAtOnce, oneATurn };

void BM_OutboxBurst(benchmark::State &state, Handing handing) {
    ServiceConfiguration nowhere;
    nowhere.serviceAddress = QStringLiteral("127.0.0.1:9"); // refused at once
    nowhere.apiKey = QStringLiteral("bench");
    Request::configure(nowhere);
    double longestBlockMs = 0;
    double onDiskMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        LocalStore &store = LocalStore::defaultStore();
        store.setRoot(root.path());
        QCoro::waitFor(store.openAccount(QStringLiteral("chat.example.org"), 7));
        state.ResumeTiming();

        int done = 0;
        QElapsedTimer sinceStart;
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QEventLoop loop;
        sinceStart.start();
        sinceTick.start();
        ticks.start();
        int handedOver = 0;
        QTimer nextSend;
        if (handing == Handing::allAtOnce) {
            for (int index = 0; index < messageCount; ++index) {
                QMetaObject::invokeMethod(
                    &loop, [index, &done] { sendOne(index, &done); }, Qt::QueuedConnection);
            }
        } else {
            // A zero timer fires once per turn of the loop, after what the turn had to do.
            QObject::connect(&nextSend, &QTimer::timeout, [&] {
                sendOne(handedOver++, &done);
                if (handedOver == messageCount)
                    nextSend.stop();
            });
            nextSend.start(0);
        }
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done == messageCount)
                loop.quit();
        });
        check.start(1);
        loop.exec();
        onDiskMs = std::max(onDiskMs, double(sinceStart.nsecsElapsed()) / 1e6);
        ticks.stop();
        // The tick interval itself is not a block.
        longestBlockMs = std::max(longestBlockMs, double(longestGap) / 1e6 - 1.0);

        state.PauseTiming();
        OutboxManager::defaultManager().clear();
        store.shutdown();
        state.ResumeTiming();
    }
    // The worst of the runs.
    state.counters["longest_block_ms"] = longestBlockMs;
    state.counters["on_disk_ms"] = onDiskMs;
    state.counters["messages"] = messageCount;
}
BENCHMARK_CAPTURE(BM_OutboxBurst, allAtOnce, Handing::allAtOnce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_OutboxBurst, oneATurn, Handing::oneATurn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
