#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The benchmarks drive Qt code (JSON, event loop), so the application object exists first.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
