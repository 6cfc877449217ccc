// Tiles a 6000 x 4000 8-bit picture at tile size 510, overlap 1 and quality
// 90 down to one tile, as an output does: plain, and from Adobe RGB with
// conversion to sRGB; and cut from bands, as the export does, with the tiles
// encoded as the rows come (a view on its own thread) or a row of tiles at a
// time on the pool. The picture is also left as a TIFF in ZV_BENCH_TILING_SOURCE
// (default /tmp/bench_tiling_6000x4000.tif, Adobe RGB) so `vips dzsave` can be
// timed on the same pixels.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <optional>

#include "../../benchpicture.h"
#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimagethreadpool.h"
#include "media/tiler/imagetiling.h"

namespace {

const int W = 6000;
const int H = 4000;
const int tileSize = 510;

QByteArray adobeRgb()
{
    QFile f(QStringLiteral(":/resources/AdobeRGB1998.icc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QSharedPointer<ZvImage> picture(bool wideGamut)
{
    auto p = QSharedPointer<ZvImage>::create(W, H, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    paintBenchPicture(p.data());
    if (wideGamut)
        p->setIccProfile(adobeRgb());
    return p;
}

// Halving until one tile holds the level, as the output chooses its levels.
QList<QSize> levels()
{
    QList<QSize> out{ QSize(W, H) };
    while (out.last().width() > tileSize || out.last().height() > tileSize) {
        const QSize s = out.last();
        out << QSize((s.width() + 1) / 2, (s.height() + 1) / 2);
    }
    return out;
}

// As the output sets a tiler up, writing into dir.
void setUp(ImageTiling &tiler, const QTemporaryDir &dir)
{
    tiler.levelSizes = levels();
    tiler.tileSize = tileSize;
    tiler.overlap = 1;
    tiler.quality = 90;
    tiler.flat = true;
    tiler.tilePattern = dir.path() + QStringLiteral("/tiles/c%c_l%r_%y_%x.jpg");
}

void BM_TileFlat(benchmark::State &state)
{
    const bool convert = state.range(0) != 0;
    const auto source = picture(convert);
    static bool written = false;
    if (!written) {
        written = true;
        const QString path = qEnvironmentVariable("ZV_BENCH_TILING_SOURCE", "/tmp/bench_tiling_6000x4000.tif");
        auto copy = picture(true);
        copy->m_options.insert("compress", QStringLiteral("none"));
        const ZvResult<> saved = copy->save(path, {});
        if (!saved)
            qFatal("cannot write the tiling source %s: %s", qPrintable(path), qPrintable(saved.error()));
    }
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ImageTiling tiler;
        setUp(tiler, dir);
        tiler.convertSrgb = convert;
        state.ResumeTiming();

        if (!tiler.tileFlat(source, {}, {}, true, 0))
            state.SkipWithError("tiling failed");

        state.PauseTiming();
        tiles = 0;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++tiles;
        }
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["tiles"] = tiles;
    state.counters["tiles/s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TileFlat)->Arg(0)->Arg(1)->ArgName("srgb")->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture's rows, handed over in order as a decoder would.
class PictureBands : public ZvImageBandSource
{
public:
    explicit PictureBands(QSharedPointer<ZvImage> picture)
        : m_picture(std::move(picture))
    {
    }
    QSize size() const override { return QSize(int(m_picture->width()), int(m_picture->height())); }
    const ZvImage &meta() const override { return m_meta; }
    ZvResult<> read(const QSharedPointer<ZvImage> &band, int at, int n) override
    {
        band->copyFrom(m_picture, 0, m_next, int(m_picture->width()), n, 0, at);
        m_next += n;
        return {};
    }

private:
    QSharedPointer<ZvImage> m_picture;
    ZvImage m_meta;
    int m_next = 0;
};

void BM_TileBands(benchmark::State &state)
{
    const bool streamed = state.range(0) != 0;
    static const auto source = picture(false);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ImageTiling tiler;
        setUp(tiler, dir);
        PictureBands bands(source);
        state.ResumeTiming();

        std::optional<ZvImageInlineTasks> inlineTasks;
        if (streamed)
            inlineTasks.emplace();
        if (!tiler.tileBands(bands, {}, {}, 0))
            state.SkipWithError("tiling failed");
    }
}
// Interleave the two with --benchmark_repetitions and --benchmark_enable_random_interleaving.
BENCHMARK(BM_TileBands)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("streamed")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
