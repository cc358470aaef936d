#include "Localization/DateFormatter.h"
#include "Localization/DefaultLocale.h"

#include <benchmark/benchmark.h>

// The date column of a list: one text per row, relative to the same present moment.
static void formatListDates(benchmark::State &state) {
    DefaultLocale::set(QStringLiteral("de_DE"));
    const QDateTime now(QDate(2025, 12, 14), QTime(17, 30));
    std::vector<QDateTime> times;
    for (int row = 0; row < 100; ++row)
        times.push_back(now.addSecs(-row * 7200));
    for (auto _ : state) {
        for (const QDateTime &time : times)
            benchmark::DoNotOptimize(DateFormatter::formatDate(time, {}, now));
    }
    state.SetItemsProcessed(state.iterations() * qint64(times.size()));
}
BENCHMARK(formatListDates);
