#include "progress/zvasyncprogress.h"
#include "progress/zvprogress.h"
#include "system/zvsystemtools.h"

#include <benchmark/benchmark.h>

// setValue and step run once per row or tile in tight loops: they must stay a few
// nanoseconds (store + keep-awake call, which acts at most once every 10 s).
// Called through the shared pointer, as an operation does.

static void BM_ProgressSetValue(benchmark::State &state)
{
    QSharedPointer<ZvProgress> progress(new ZvProgress);
    progress->setMaximum(1 << 30);
    int i = 0;
    for (auto _ : state) {
        progress->setValue(++i);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(progress->value());
}
BENCHMARK(BM_ProgressSetValue);

static void BM_ProgressStep(benchmark::State &state)
{
    QSharedPointer<ZvProgress> progress(new ZvProgress);
    for (auto _ : state) {
        progress->step();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(progress->value());
}
BENCHMARK(BM_ProgressStep);

static void BM_ProgressLoopWithCancelCheck(benchmark::State &state)
{
    // The full per-unit pattern of an operation: check canceled, then step.
    QSharedPointer<ZvProgress> progress(new ZvProgress);
    for (auto _ : state) {
        if (progress->canceled())
            break;
        progress->step();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(progress->value());
}
BENCHMARK(BM_ProgressLoopWithCancelCheck);

static void BM_AsyncProgressSetValueUnchanged(benchmark::State &state)
{
    // No change, no signal: the asynchronous kind must be as cheap as the plain one.
    ZvAsyncProgressSPtr progress(new ZvAsyncProgress);
    progress->setValue(5);
    for (auto _ : state) {
        progress->setValue(5);
        benchmark::ClobberMemory();
    }
    progress->emitFinished(true);
}
BENCHMARK(BM_AsyncProgressSetValueUnchanged);

static void BM_KeepAwakeCallAlone(benchmark::State &state)
{
    // The share of setValue that is the keep-awake call's own.
    for (auto _ : state) {
        zvCoffeinShot();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KeepAwakeCallAlone);

BENCHMARK_MAIN();
