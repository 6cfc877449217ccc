// JPEG decode and encode of a 24-megapixel picture (quality 90) through our
// reader and writer. The picture is also left in ZV_BENCH_JPEG_OUT (default
// /tmp/bench_jpeg_24mp.jpg, plus a .ppm) so djpeg/cjpeg can be timed on it.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

#include <cmath>

#include "../benchpicture.h"
#include "core/zvimage.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "support/benchsmoke.h"

namespace {

// Fixed at 6000 x 4000 in a smoke run too: only the MinTime of the benches below gets smaller
// there.
const int W = 6000;
const int H = 4000;

// Painted once on the first call and kept until the process ends, so no timed loop pays for it.
// Callers share the one image and must not change it or delete it.
ZvImage *picture()
{
    static ZvImage *img = [] {
        auto *p = new ZvImage(W, H, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        paintBenchPicture(p);
        return p;
    }();
    return img;
}

QByteArray encoded()
{
    static QByteArray bytes = [] {
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        ZvImageReaderWriterJpeg writer(picture(), 90, true);
        const ZvResult<> saved = writer.save(&buffer, {});
        if (!saved)
            qFatal("cannot encode the bench picture: %s", qPrintable(saved.error()));

        // The two files are only for timing by hand. A path that cannot be opened is passed over,
        // and the benches go on with the bytes in memory.
        const QByteArray out = qEnvironmentVariable("ZV_BENCH_JPEG_OUT", "/tmp/bench_jpeg_24mp.jpg").toLocal8Bit();
        QFile jpg(QString::fromLocal8Bit(out));
        if (jpg.open(QIODevice::WriteOnly))
            jpg.write(b);
        QFile ppm(QString::fromLocal8Bit(out) + ".ppm");
        if (ppm.open(QIODevice::WriteOnly)) {
            ppm.write(QByteArray("P6\n") + QByteArray::number(W) + " " + QByteArray::number(H) + "\n255\n");
            QByteArray row(W * 3, 0);
            for (int y = 0; y < H; ++y) {
                const uchar *s = picture()->data(0, unsigned(y), false);
                for (int x = 0; x < W; ++x) {
                    // Four bytes per pixel in, three out, as a binary PPM has no alpha: pixel 2 is
                    // read from bytes 8 to 10 and lands in bytes 6 to 8 of the row.
                    row[3 * x] = char(s[4 * x]);
                    row[3 * x + 1] = char(s[4 * x + 1]);
                    row[3 * x + 2] = char(s[4 * x + 2]);
                }
                ppm.write(row);
            }
        }
        return b;
    }();
    return bytes;
}

void BM_JpegDecode24MP(benchmark::State &state)
{
    QByteArray bytes = encoded();
    for (auto _ : state) {
        // A new image in each pass, so the time includes getting its pixel memory; the prepared
        // bench below leaves that out.
        ZvImage img;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterJpeg reader(&img, 90, true);
        if (!reader.load(&buffer, {}))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(img.data(0, 0, false));
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
// benchSize runs while the benches are registered, before main, so ZV_BENCH_SMOKE has to be in the
// environment when the process starts.
BENCHMARK(BM_JpegDecode24MP)->Unit(benchmark::kMillisecond)->MinTime(benchSize(3.0, 0.0001));

// Into an image that already has its memory: the reader's own cost, without
// the first touch of 96 MB of fresh pages.
void BM_JpegDecodePrepared24MP(benchmark::State &state)
{
    QByteArray bytes = encoded();
    ZvImage img(W, H, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterJpeg reader(&img, 90, true);
        if (!reader.load(&buffer, {}))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(img.data(0, 0, false));
    }
}
BENCHMARK(BM_JpegDecodePrepared24MP)->Unit(benchmark::kMillisecond)->MinTime(benchSize(3.0, 0.0001));

void BM_JpegEncode24MP(benchmark::State &state)
{
    ZvImage *img = picture();
    // Called for its files alone, so that a run filtered to this bench still leaves them for
    // cjpeg.
    encoded();
    for (auto _ : state) {
        QByteArray out;
        // 16 MiB up front, so an output below that size never moves while it grows. The allocation
        // itself is timed.
        out.reserve(16 << 20);
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        ZvImageReaderWriterJpeg writer(img, 90, true);
        if (!writer.save(&buffer, {}))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_JpegEncode24MP)->Unit(benchmark::kMillisecond)->MinTime(benchSize(3.0, 0.0001));

} // namespace

BENCHMARK_MAIN();
