// Levels on a 24-megapixel image (6000 x 4000), 8 and 16 bits per channel.
// Levels run on the caller's thread, so this measures one thread. Report medians:
//   bench_levels --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "core/zvimage.h"

namespace {

const int Width = 6000;
const int Height = 4000;

ZvImageSPtr gradient(ZvImageFormat format)
{
    auto image = ZvImageSPtr::create(Width, Height, format, ZvColor(0, 0, 0, -1));
    for (int y = 0; y < Height; ++y) {
        uchar *row = image->scanLine(y);
        for (int x = 0; x < Width; ++x) {
            const quint32 v = quint32(x * 7 + y * 13);
            if (format == ZvImageFormat8) {
                uchar *p = row + 4 * x;
                p[0] = uchar(v);
                p[1] = uchar(v >> 1);
                p[2] = uchar(v >> 2);
                p[3] = 255;
            } else {
                quint16 *p = reinterpret_cast<quint16 *>(row) + 4 * x;
                p[0] = quint16(v * 11);
                p[1] = quint16(v * 5);
                p[2] = quint16(v * 3);
                p[3] = 65535;
            }
        }
    }
    return image;
}

void levels(benchmark::State &state, ZvImageFormat format)
{
    auto src = gradient(format);
    // Filled, so the first timed pass does not pay for faulting in fresh pages.
    auto dst = ZvImageSPtr::create(Width, Height, format, ZvColor(0, 0, 0, 0));
    for (auto _ : state) {
        src->applyLevels(dst, 10, 1.2f, 250, ZvColor(1.1f, 1.0f, 0.9f, 1.0f));
        benchmark::DoNotOptimize(dst->scanLine(Height - 1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(Width) * Height);
    state.SetBytesProcessed(state.iterations() * qint64(Width) * Height * 4 * int(format));
}

} // namespace

BENCHMARK_CAPTURE(levels, 8bit_24MP, ZvImageFormat8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(levels, 16bit_24MP, ZvImageFormat16)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
