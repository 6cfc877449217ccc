// Tiled image: pyramid build speed per depth, the cache under pressure (an
// image much larger than a 256 MiB limit) and the cost of tile bookkeeping at
// two image sizes.
#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <fstream>
#include <string>

#include "progress/zvprogress.h"
#include "support/benchsmoke.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

namespace {

long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void fillBase(ZvTiledImage &image)
{
    const int w = image.width(), h = image.height();
    const int px = image.pixelBytes();
    for (int y = 0; y < h; ++y) {
        if ((y & 511) == 0)
            image.lockRow(y);
        for (int x0 = 0; x0 < w; x0 += 512) {
            uchar *p = image.data(unsigned(x0), unsigned(y), true);
            const int n = std::min(512, w - x0) * px;
            for (int i = 0; i < n; ++i)
                p[i] = uchar(i + y);
            if (image.format() == ZvImageFormatFloat) {
                float *f = reinterpret_cast<float *>(p);
                for (int i = 0; i < n / 4; ++i)
                    f[i] = float((i + y) & 255) / 255.0f;
            }
        }
        if ((y & 511) == 511 || y == h - 1) {
            image.unlockRow(y);
            image.cleanCache();
        }
    }
}

// Builds the 1365 tiles above the base of an 8192 x 8192 image.
void pyramid(benchmark::State &state, ZvImageFormat format)
{
    tiledImageManager->setMemoryLimit(4000);
    ZvTiledImage image;
    image.init(8192, 8192, format, ZvColor(0, 0, 0, 1));
    fillBase(image);
    int built = 0;
    for (auto _ : state) {
        for (int i = image.tileCount(); i < image.totalTileCount(); ++i)
            image.getTile(i)->setState(TileEmpty);
        image.buildPyramid(QSharedPointer<ZvProgress>());
        built += image.totalTileCount() - image.tileCount();
    }
    state.counters["tiles/s"] = benchmark::Counter(built, benchmark::Counter::kIsRate);
}

// Writes, builds and reads back an image four times the 256 MiB limit.
void cacheUnderPressure(benchmark::State &state)
{
    const int limit = 256;
    tiledImageManager->setMemoryLimit(limit);
    const int side = int(state.range(0));
    int peak = 0;
    qint64 swapBytes = 0;
    for (auto _ : state) {
        ZvTiledImage image;
        image.init(side, side, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        fillBase(image);
        image.buildPyramid(QSharedPointer<ZvProgress>());
        unsigned hist[4][256];
        image.getHistogram(hist);
        benchmark::DoNotOptimize(hist[0][0]);
        peak = std::max(peak, tiledImageManager->memoryInUse());
        swapBytes = QFileInfo(tiledImageManager->swapFileName()).size();
    }
    state.counters["image MiB"] = double(qint64(side) * side * 4 >> 20);
    state.counters["limit MiB"] = limit;
    state.counters["swap MiB"] = double(swapBytes >> 20);
    state.counters["peak RSS MiB"] = double(peakRssKb() / 1024);
    state.counters["swap writes"] = double(tiledImageManager->swapWrites.load());
    tiledImageManager->setMemoryLimit(4000);
}

// Pin, read and release tiles of a fixed working set near the limit, with a
// cleaning pass after every pin: the cost per access must not grow with the
// size of the image around it.
void bookkeeping(benchmark::State &state)
{
    tiledImageManager->setMemoryLimit(32);
    const int side = int(state.range(0));
    ZvTiledImage image;
    image.init(side, side, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    qint64 accesses = 0;
    for (auto _ : state) {
        for (int ty = 0; ty < 3; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                image.lock(tx * 512, ty * 512);
                benchmark::DoNotOptimize(image.data(unsigned(tx * 512), unsigned(ty * 512), false)[0]);
                image.unlock(tx * 512, ty * 512);
                image.cleanCache();
                ++accesses;
            }
        }
    }
    state.counters["tiles in image"] = image.totalTileCount();
    state.counters["time/access"] =
        benchmark::Counter(double(accesses), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    tiledImageManager->setMemoryLimit(4000);
}

} // namespace

BENCHMARK_CAPTURE(pyramid, 8bit, ZvImageFormat8)->Unit(benchmark::kMillisecond)->Iterations(benchCount(3));
BENCHMARK_CAPTURE(pyramid, 16bit, ZvImageFormat16)->Unit(benchmark::kMillisecond)->Iterations(benchCount(3));
BENCHMARK_CAPTURE(pyramid, float, ZvImageFormatFloat)->Unit(benchmark::kMillisecond)->Iterations(benchCount(2));
BENCHMARK(cacheUnderPressure)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(benchCount(1));
BENCHMARK(bookkeeping)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
