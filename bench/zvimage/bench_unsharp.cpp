// Unsharp mask of a 24-megapixel photo (amount 0.6, radius 1.2, threshold 0).
// Arg 0 = all processors, otherwise that many tasks.
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"

#include <benchmark/benchmark.h>

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cstring>

namespace {

void BM_UnsharpMask8(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    zvSetImageTaskCount(int(state.range(0)));
    auto src = QSharedPointer<ZvImage>::create(6000, 4000, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    // A fixed seed gives the same noise in every run, so timings compare.
    QRandomGenerator rng(1);
    uchar *p = src->data(0, 0, true);
    for (qint64 i = 0; i < qint64(6000) * 4000; ++i) {
        const quint32 v = rng.generate();
        // One draw fills the three colour bytes; the fourth byte of v is left out, and alpha is
        // set opaque below.
        std::memcpy(p + 4 * i, &v, 3);
        p[4 * i + 3] = 255;
    }
    // Made before the loop and reused, so creating it is not timed.
    auto dst = QSharedPointer<ZvImage>::create(6000, 4000, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    for (auto _ : state)
        src->applyUnsharpMask(dst, 0.6f, 1.2f, 0.0f);
}

} // namespace

// One task first, then all processors, in wall time so that the gain from more threads shows.
BENCHMARK(BM_UnsharpMask8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
