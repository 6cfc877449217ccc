// Scaling a 24-megapixel photo: filtered to a 1600 x 1067 preview (8 and
// 16 bit), two-pass, and nearest neighbour to a 160 px thumbnail; halved row by row as a tile
// level is, and the linear-light row decode and gamma encode alone.
// Arg 0 = all processors, otherwise that many tasks.
#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimagethreadpool.h"
#include "core/zvpixelcodec.h"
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

// One thread: the next tile level of the photo, fed row by row into a picture of its size.
void BM_RowScaledHalf8(benchmark::State &state)
{
    auto src = photo(ZvImageFormat8);
    ZvImage dst(3000, 2000, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    for (auto _ : state) {
        ZvRowScaler scaler(QSize(6000, 4000), QSize(3000, 2000), ZvImageFormat8);
        for (int y = 0; y < 4000; ++y)
            scaler.push(src.data(), y, [&](int row, const float *pixels) { ZvRowScaler::store(&dst, row, pixels); });
        benchmark::DoNotOptimize(dst.data(0, 1999, false));
    }
    state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}

// A row of the photo to linear light as the row scaler reads it (in pairs), and back.
void BM_DecodeRow8(benchmark::State &state)
{
    auto src = photo(ZvImageFormat8);
    std::vector<float> pair(6000 * 8);
    int y = 0;
    for (auto _ : state) {
        ZvPixelCodec::decodeLinear(src->data(0, unsigned(y), false), ZvImageFormat8, 6000, pair.data(),
                                   ZvPixelCodec::AlphaWeighted, 8);
        benchmark::DoNotOptimize(pair.data());
        y = (y + 1) % 4000;
    }
    state.SetItemsProcessed(state.iterations() * 6000);
}

void BM_EncodeRow8(benchmark::State &state)
{
    auto src = photo(ZvImageFormat8);
    std::vector<float> row(6000 * 4);
    ZvPixelCodec::decodeLinear(src->data(0, 0, false), ZvImageFormat8, 6000, row.data(), ZvPixelCodec::AlphaWeighted);
    std::vector<uchar> out(6000 * 4);
    for (auto _ : state) {
        ZvPixelCodec::encodeGamma(row.data(), 6000, out.data(), ZvImageFormat8);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 6000);
}

} // namespace

BENCHMARK(BM_Scaled8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scaled16)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleImage8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastScaledThumb)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RowScaledHalf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeRow8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeRow8)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
