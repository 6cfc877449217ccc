// PNG encoding of a 24-megapixel image (6000 x 4000), 8 bits per channel,
// with libpng's default compression level and row filters. Report medians:
//   bench_png --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "core/zvimage.h"
#include "formats/png/zvimagereaderwriterpng.h"
#include "support/benchsmoke.h"

namespace {

const int Width = 6000;
const int Height = 4000;

// A smooth picture with some grain, about as compressible as a photograph's sky.
ZvImageSPtr photoLike()
{
    auto image = ZvImageSPtr::create(Width, Height, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    quint32 seed = 12345;
    for (int y = 0; y < Height; ++y) {
        uchar *p = image->scanLine(y);
        for (int x = 0; x < Width; ++x, p += 4) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29);
            p[0] = uchar((x / 24 + grain) & 0xFF);
            p[1] = uchar((y / 16 + grain) & 0xFF);
            p[2] = uchar(((x + y) / 40) & 0xFF);
            p[3] = 255;
        }
    }
    return image;
}

void pngEncode(benchmark::State &state)
{
    auto image = photoLike();
    QByteArray out;
    out.reserve(qsizetype(Width) * Height * 4);
    for (auto _ : state) {
        out.clear();
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        ZvImageReaderWriterPng writer(image.data());
        if (!writer.save(&buffer, QSharedPointer<ZvProgress>()))
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_out"] = double(out.size());
    state.SetItemsProcessed(state.iterations() * qint64(Width) * Height);
}

} // namespace

BENCHMARK(pngEncode)
    ->Name("png_encode/8bit_24MP")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchCount(2));

BENCHMARK_MAIN();
