// Scaling a 24-megapixel photo: filtered to a 1600 x 1067 preview (8 and
// 16 bit), two-pass, and nearest neighbour to a 160 px thumbnail.
// Arg 0 = all processors, otherwise that many tasks.
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "progress/zvprogress.h"

#include <benchmark/benchmark.h>

#include <QLoggingCategory>
#include <QRandomGenerator>

namespace {

QSharedPointer<ZvImage> photo(ZvImageFormat format)
{
    static QSharedPointer<ZvImage> images[5];
    QSharedPointer<ZvImage> &img = images[int(format)];
    if (!img) {
        img = QSharedPointer<ZvImage>::create(6000, 4000, format, ZvColor(0, 0, 0, 1));
        QRandomGenerator rng(1);
        const qint64 bytes = qint64(6000) * 4000 * img->pixelBytes();
        uchar *p = img->data(0, 0, true);
        for (qint64 i = 0; i < bytes; ++i)
            p[i] = uchar(rng.generate());
        // Opaque, as photos are.
        for (qint64 i = 0; i < qint64(6000) * 4000; ++i)
            std::memset(p + i * img->pixelBytes() + 3 * int(format), 0xff, size_t(format));
    }
    return img;
}

void setThreads(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    zvSetImageTaskCount(int(state.range(0)));
}

void BM_Scaled8(benchmark::State &state)
{
    setThreads(state);
    auto src = photo(ZvImageFormat8);
    ZvImage dst;
    for (auto _ : state)
        dst.scaled(src, QSharedPointer<ZvProgress>(), 1600, 1067);
}

void BM_Scaled16(benchmark::State &state)
{
    setThreads(state);
    auto src = photo(ZvImageFormat16);
    ZvImage dst;
    for (auto _ : state)
        dst.scaled(src, QSharedPointer<ZvProgress>(), 1600, 1067);
}

void BM_ScaleImage8(benchmark::State &state)
{
    setThreads(state);
    auto src = photo(ZvImageFormat8);
    ZvImage dst;
    for (auto _ : state)
        dst.scaleImage(src, QSharedPointer<ZvProgress>(), 1600, 1067);
}

void BM_FastScaledThumb(benchmark::State &state)
{
    setThreads(state);
    auto src = photo(ZvImageFormat8);
    ZvImage dst;
    for (auto _ : state)
        dst.fastScaled(src, QSharedPointer<ZvProgress>(), 160, 107);
}

} // namespace

BENCHMARK(BM_Scaled8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scaled16)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleImage8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastScaledThumb)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
