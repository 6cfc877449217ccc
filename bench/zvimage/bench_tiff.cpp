// TIFF: a 24-megapixel 16-bit LZW strip file (predictor 2) through our parallel
// strip decoder against libtiff's scanline reading, and the parallel Deflate
// tile writer against libtiff's own serial Deflate tiles.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <tiffio.h>

#include <cmath>
#include <vector>

#include "core/zvimage.h"
#include "tiled/zvtiledimage.h"

namespace {

const int W = 6000;
const int H = 4000;

// The same value for the same arguments in every run. The waves span 32768 ± 20000 and the grain
// adds 0 to 63, so the result stays within 12768 to 52831 and never wraps in 16 bits. c shifts the
// phase, which keeps the three channels different.
quint16 sample(int x, int y, int c)
{
    return quint16(32768 + 20000 * std::sin(x * 0.003 + c) * std::cos(y * 0.002) + ((x * 7 + y * 3) & 63));
}

QString lzwFile()
{
    static QString path = [] {
        const QString p = QDir::tempPath() + "/bench_tiff_24mp_lzw16.tif";
        TIFF *t = TIFFOpen(p.toLocal8Bit().constData(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Set after the compression, because libtiff knows the predictor tag only once a codec
        // that uses it is chosen.
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // Each strip is compressed on its own, which is what lets strips be decoded in parallel.
        // 4000 rows give 62 full strips and a last one of 32 rows, 63 in all.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
        std::vector<quint16> row(size_t(W) * 3);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + c] = sample(x, y, c);
            // Rows go in from top to bottom, as a compressed strip cannot be written out of order.
            // libtiff may difference the samples in place, so row has to be filled anew for every
            // y.
            TIFFWriteScanline(t, row.data(), quint32(y), 0);
        }
        TIFFClose(t);
        return p;
    }();
    return path;
}

ZvTiledImage *tiledPicture()
{
    static ZvTiledImage *img = [] {
        auto *p = new ZvTiledImage;
        p->init(W, H, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        for (int y = 0; y < H; ++y) {
            // A row of tiles is locked at its first line and unlocked at its last. The bottom one
            // starts at y = 3584 and ends early at 3999, where 3999 % 512 is 415, hence the extra
            // test for H - 1 below.
            if (y % 512 == 0)
                p->lockRow(y);
            for (int x0 = 0; x0 < W; x0 += 512) {
                // The pointer is good for one tile's width only, so it is fetched again every 512
                // pixels. The last tile, from x = 5632, gets 368 pixels.
                uchar *d = p->data(unsigned(x0), unsigned(y), true);
                for (int x = x0; x < qMin(W, x0 + 512); ++x, d += 4) {
                    d[0] = uchar(sample(x, y, 0) >> 8);
                    d[1] = uchar(sample(x, y, 1) >> 8);
                    d[2] = uchar(sample(x, y, 2) >> 8);
                    d[3] = 255;
                }
            }
            if (y % 512 == 511 || y == H - 1)
                p->unlockRow(y);
        }
        // Only after the whole base is filled, since the smaller levels are made from it.
        p->buildPyramid({});
        p->m_options.insert("compress", "deflate");
        return p;
    }();
    return img;
}

void BM_LzwStripsOwnDecoder(benchmark::State &state)
{
    const QString path = lzwFile();
    for (auto _ : state) {
        ZvImage image;
        benchmark::DoNotOptimize(image.load(path, {}));
    }
    state.SetItemsProcessed(state.iterations() * qint64(W) * H);
}

void BM_LzwStripsLibtiffScanlines(benchmark::State &state)
{
    const QString path = lzwFile();
    for (auto _ : state) {
        // A fresh buffer per load, as a real load has a fresh image.
        std::vector<quint16> buffer(size_t(W) * H * 3);
        TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "r");
        for (int y = 0; y < H; ++y)
            TIFFReadScanline(t, buffer.data() + size_t(y) * W * 3, quint32(y), 0);
        TIFFClose(t);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(W) * H);
}

void BM_DeflateTilesParallelWriter(benchmark::State &state)
{
    ZvTiledImage *image = tiledPicture();
    const QString path = QDir::tempPath() + "/bench_tiff_tiles_ours.tif";
    for (auto _ : state)
        benchmark::DoNotOptimize(image->save(path, {}));
    // Items are tiles of all levels, not pixels: 12 x 8 = 96 for the base, plus the reduced
    // levels. The serial bench counts the same way, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * image->totalTileCount());
}

void BM_DeflateTilesLibtiffSerial(benchmark::State &state)
{
    ZvTiledImage *image = tiledPicture();
    const QString path = QDir::tempPath() + "/bench_tiff_tiles_libtiff.tif";
    std::vector<uchar> buffer(size_t(512) * 512 * 4);
    for (auto _ : state) {
        TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "w");
        for (int l = 0; l < image->levelCount(); ++l) {
            const ZvImageTileLevel *lv = image->level(l);
            // Associated alpha means colours already multiplied by alpha, which is why each tile
            // passes through RGBAtoRGBAmul before it is written.
            const quint16 extra[1] = { EXTRASAMPLE_ASSOCALPHA };
            // The tags are set again for each level, because TIFFWriteDirectory closes one
            // directory and starts the next with none of them.
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, lv->width);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, lv->height);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            TIFFSetField(t, TIFFTAG_TILEWIDTH, 512);
            TIFFSetField(t, TIFFTAG_TILELENGTH, 512);
            if (l > 0)
                TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
            for (quint32 r = 0; r < lv->rows; ++r)
                for (quint32 c = 0; c < lv->columns; ++c) {
                    // Tiles are numbered row by row within a level: in the 12 columns of the base,
                    // r = 2 and c = 3 give first + 27.
                    ZvImageTile *tile = image->getTile(int(lv->first + r * lv->columns + c));
                    image->loadTile(tile, true, false);
                    // Always the full 512 x 512, at the right and bottom edges too, as TIFF tiles
                    // are stored whole.
                    image->RGBAtoRGBAmul(tile->data(), 512 * 512, buffer.data());
                    // Dropped once the pixels are in buffer; the compression below no longer needs
                    // the tile.
                    tile->decRef();
                    // libtiff takes the position in pixels, not in tiles.
                    TIFFWriteTile(t, buffer.data(), c * 512, r * 512, 0, 0);
                }
            TIFFWriteDirectory(t);
        }
        TIFFClose(t);
    }
    state.SetItemsProcessed(state.iterations() * image->totalTileCount());
}

} // namespace

// Wall time, as the main thread's CPU time would miss the work done on other threads and flatter
// the parallel side.
BENCHMARK(BM_LzwStripsOwnDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LzwStripsLibtiffScanlines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeflateTilesParallelWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeflateTilesLibtiffSerial)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
