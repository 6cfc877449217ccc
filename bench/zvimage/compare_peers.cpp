// Side-by-side timing of the image library's hot paths against libvips and
// TurboJPEG, in one process, on the same 6000 x 4000 picture held in memory.
// Each row runs ours and the peer's job alternately (interleaved, so both see
// the same machine load) and prints the medians and their ratio.
//
//   compare_peers [runs [text]] default 9 runs per side and row; only the rows
//                               whose name holds text, when given
//   compare_peers --memory      peak memory of a 20000 x 10000 tiled load
//
// Built only where pkg-config finds vips and libturbojpeg; not run by ctest.
// Before any Qt header: glib names a member "signals", which Qt defines as a keyword.
#include <turbojpeg.h>
#include <vips/vips.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <ctime>

#include <sys/resource.h>

#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

#include "../benchpicture.h"

namespace {

const int W = 6000;
const int H = 4000;
const int ViewW = 1600;
const int ViewH = 1067;
int runs = 9;
const char *only = nullptr;

ZvImageSPtr picture()
{
    static ZvImageSPtr img = [] {
        auto p = ZvImageSPtr::create(W, H, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        paintBenchPicture(p.data());
        return p;
    }();
    return img;
}

const uchar *rgba() { return picture()->data(0, 0, false); }

QByteArray ourJpeg(ZvImage *image, int quality, bool subsampling)
{
    QByteArray bytes;
    bytes.reserve(16 << 20);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterJpeg writer(image, quality, subsampling);
    if (!writer.save(&buffer, {}))
        qFatal("compare_peers: the JPEG encode failed");
    return bytes;
}

const QByteArray &photoJpeg()
{
    static const QByteArray bytes = ourJpeg(picture().data(), 90, false);
    return bytes;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0; // of the whole process: every thread the job keeps busy
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Timing timed(const std::function<void()> &job)
{
    QElapsedTimer t;
    const double cpu = processCpuMs();
    t.start();
    job();
    return { double(t.nsecsElapsed()) / 1e6, processCpuMs() - cpu };
}

void row(const char *name, int threads, const std::function<void()> &ours, const std::function<void()> &peer)
{
    if (only && !std::strstr(name, only))
        return;
    zvSetImageTaskCount(threads);
    vips_concurrency_set(threads);
    ours();
    peer(); // warm both up (tables, pools, page cache)
    std::vector<double> a, b, ca, cb;
    for (int i = 0; i < runs; ++i) {
        const Timing x = timed(ours);
        const Timing y = timed(peer);
        a.push_back(x.wallMs);
        ca.push_back(x.cpuMs);
        b.push_back(y.wallMs);
        cb.push_back(y.cpuMs);
    }
    const double ma = median(a), mb = median(b);
    std::printf("%-58s %2d  %9.1f %9.1f  %5.2f  %9.1f %9.1f\n", name, threads, ma, mb, ma / mb, median(ca), median(cb));
    std::fflush(stdout);
}

void vipsCheck(int result)
{
    if (result != 0) {
        std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
        std::exit(1);
    }
}

VipsImage *vipsPicture() { return vips_image_new_from_memory(rgba(), size_t(W) * H * 4, W, H, 4, VIPS_FORMAT_UCHAR); }

// Largest and mean difference of two 8-bit RGBA images of one size, colour only.
void difference(ZvImage &a, ZvImage &b, int *largest, double *mean)
{
    qint64 sum = 0;
    *largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.data(0, unsigned(y), false), *q = b.data(0, unsigned(y), false);
        for (int x = 0; x < a.width() * 4; ++x) {
            if (x % 4 == 3)
                continue;
            const int d = std::abs(int(p[x]) - int(q[x]));
            sum += d;
            *largest = std::max(*largest, d);
        }
    }
    *mean = double(sum) / (double(a.width()) * a.height() * 3);
}

// Peak resident memory of this process in MiB.
long peakMib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Child modes for the memory row: each runs alone in a fresh process.
int memoryChild(const QString &mode, const QString &path, int limitMib)
{
    if (mode == QLatin1String("ours")) {
        tiledImageManager->setMemoryLimit(limitMib);
        ZvTiledImage image;
        if (!image.load(path, {}))
            return 1;
    } else {
        VipsImage *thumb = nullptr;
        vipsCheck(vips_thumbnail(path.toLocal8Bit().constData(), &thumb, ViewW, nullptr));
        g_object_unref(thumb);
    }
    std::printf("%ld\n", peakMib());
    return 0;
}

long runChild(const QString &mode, const QString &path, int limitMib)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--memory-child"), mode, path, QString::number(limitMib) });
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The libraries' timing lines would bury the table.
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.*.debug=false"));
    if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) {
        runs = 0;
    } else if (argc > 1 && std::strcmp(argv[1], "--memory-child") != 0) {
        runs = std::max(1, std::atoi(argv[1]));
        if (argc > 2)
            only = argv[2];
    }
    // Our scalers read their kernel from the settings: Lanczos-3, in a private store.
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("compare_peers"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings().setValue(QStringLiteral("image/filter"), int(FilterLanczos3));
    if (VIPS_INIT(argv[0]))
        return 1;
    if (argc == 5 && std::strcmp(argv[1], "--memory-child") == 0)
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    if (runs == 0) {
        // A 20000 x 10000 deflate strip TIFF loaded tiled under the cache limit, 8 threads.
        QTemporaryDir big;
        const QByteArray path = big.filePath(QStringLiteral("big.tif")).toLocal8Bit();
        VipsImage *noise = nullptr, *grey = nullptr, *rgb = nullptr;
        vipsCheck(vips_gaussnoise(&noise, 20000, 10000, "mean", 128.0, "sigma", 40.0, nullptr));
        vipsCheck(vips_cast(noise, &grey, VIPS_FORMAT_UCHAR, nullptr));
        VipsImage *bands[3] = { grey, grey, grey };
        vipsCheck(vips_bandjoin(bands, &rgb, 3, nullptr));
        vipsCheck(vips_tiffsave(rgb, path.constData(), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE, nullptr));
        g_object_unref(rgb);
        g_object_unref(grey);
        g_object_unref(noise);
        qputenv("VIPS_CONCURRENCY", "8");
        zvSetImageTaskCount(8);
        const long theirs = runChild(QStringLiteral("vips"), QString::fromLocal8Bit(path), 0);
        for (int limit : { 256, 512, 1024 }) {
            const long ours = runChild(QStringLiteral("ours"), QString::fromLocal8Bit(path), limit);
            std::printf("20000 x 10000 tiled under %4d MiB: peak %ld MiB (%.2f x the limit); "
                        "vips thumbnail peak %ld MiB\n",
                        limit, ours, double(ours) / limit, theirs);
        }
        vips_shutdown();
        return 0;
    }
    QTemporaryDir dir;

    std::printf("%-58s %2s  %9s %9s  %5s  %9s %9s\n", "job (6000 x 4000)", "th", "ours ms", "peer ms", "ratio",
                "ours cpu", "peer cpu");
    picture();
    photoJpeg();

    // JPEG decode into an image that already has its memory, vs tjDecompress2.
    {
        ZvImage target(W, H, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        std::vector<uchar> out(size_t(W) * H * 4);
        tjhandle tj = tjInitDecompress();
        row(
            "JPEG decode q90 4:4:4 vs tjDecompress2", 1,
            [&] {
                QByteArray bytes = photoJpeg();
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                ZvImageReaderWriterJpeg reader(&target, 90, true);
                reader.load(&buffer, {});
            },
            [&] {
                tjDecompress2(tj, reinterpret_cast<const uchar *>(photoJpeg().constData()),
                              (unsigned long)photoJpeg().size(), out.data(), W, 0, H, TJPF_RGBA, 0);
            });
        tjDestroy(tj);
    }

    // JPEG encode, vs tjCompress2 into a buffer it need not grow. Below quality 96 TurboJPEG
    // picks the fast, less accurate DCT on its own; ours keeps the accurate one, so the peer is
    // asked for it too (the same work, the same output).
    for (const auto &mode : { std::make_pair(90, false), std::make_pair(85, true) }) {
        tjhandle tj = tjInitCompress();
        const int sampling = mode.second ? TJSAMP_420 : TJSAMP_444;
        unsigned long capacity = tjBufSize(W, H, sampling);
        uchar *jpeg = tjAlloc(int(capacity));
        const QByteArray name = QStringLiteral("JPEG encode q%1 %2 vs tjCompress2")
                                    .arg(mode.first)
                                    .arg(mode.second ? QStringLiteral("4:2:0") : QStringLiteral("4:4:4"))
                                    .toLatin1();
        row(
            name.constData(), 1, [&] { ourJpeg(picture().data(), mode.first, mode.second); },
            [&] {
                unsigned long size = capacity;
                tjCompress2(tj, rgba(), W, 0, H, TJPF_RGBA, &jpeg, &size, sampling, mode.first,
                            TJFLAG_NOREALLOC | TJFLAG_ACCURATEDCT);
            });
        tjFree(jpeg);
        tjDestroy(tj);
    }

    // Lanczos-3 to 1600 x 1067.
    for (int threads : { 1, 8 }) {
        auto resize = [&] {
            VipsImage *in = vipsPicture();
            VipsImage *out = nullptr;
            vipsCheck(vips_resize(in, &out, double(ViewW) / W, "kernel", VIPS_KERNEL_LANCZOS3, nullptr));
            size_t size = 0;
            g_free(vips_image_write_to_memory(out, &size));
            g_object_unref(out);
            g_object_unref(in);
        };
        auto dest = ZvImageSPtr::create();
        row(
            "Lanczos-3 to 1600 x 1067, scaled vs vips_resize", threads,
            [&] { dest->scaled(picture(), {}, ViewW, ViewH); }, resize);
        row(
            "Lanczos-3 to 1600 x 1067, scaleImage vs vips_resize", threads,
            [&] { dest->scaleImage(picture(), {}, ViewW, ViewH); }, resize);
    }

    // 16-bit LZW + predictor TIFF read, written by the peer.
    {
        const QByteArray path = dir.filePath(QStringLiteral("lzw16.tif")).toLocal8Bit();
        VipsImage *in = vipsPicture();
        VipsImage *wide = nullptr;
        vipsCheck(vips_cast(in, &wide, VIPS_FORMAT_USHORT, "shift", TRUE, nullptr));
        vipsCheck(vips_tiffsave(wide, path.constData(), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW, "predictor",
                                VIPS_FOREIGN_TIFF_PREDICTOR_HORIZONTAL, nullptr));
        g_object_unref(wide);
        g_object_unref(in);
        // With its operation cache on, libvips hands every load after the first the
        // pixels it decoded before: the peer would time a copy, not a read. Sequential
        // access is its fastest way to memory (random access of a picture this big goes
        // through a temporary file).
        const int cacheMax = vips_cache_get_max();
        vips_cache_set_max(0);
        for (int threads : { 1, 8 }) {
            row(
                "16-bit LZW + predictor TIFF read vs vips_tiffload", threads,
                [&] {
                    ZvImage image;
                    image.load(QString::fromLocal8Bit(path), {});
                },
                [&] {
                    VipsImage *t =
                        vips_image_new_from_file(path.constData(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
                    size_t size = 0;
                    g_free(vips_image_write_to_memory(t, &size));
                    g_object_unref(t);
                });
        }
        vips_cache_set_max(cacheMax);
    }

    // Deflate 512-tile pyramid TIFF: build and save. The same work on both sides: four samples,
    // 512 x 512 tiles, levels halved down to one tile, deflate at level 6 and no predictor (ours
    // writes none; the peer's default is the horizontal one).
    for (int threads : { 1, 8 }) {
        const QString ours = dir.filePath(QStringLiteral("ours.tif"));
        const QByteArray theirs = dir.filePath(QStringLiteral("theirs.tif")).toLocal8Bit();
        const char *name = "Deflate 512-tile pyramid TIFF build + save vs vips_tiffsave";
        row(
            name, threads,
            [&] {
                ZvTiledImage tiled;
                tiled.init(W, H, ZvImageFormat8, ZvColor(0, 0, 0, -1));
                tiled.copyFrom(picture(), 0, 0, W, H, 0, 0);
                tiled.buildPyramid({});
                tiled.m_options.insert("compress", QStringLiteral("deflate"));
                if (!tiled.save(ours, {}))
                    qFatal("compare_peers: the pyramid TIFF write failed");
            },
            [&] {
                VipsImage *in = vipsPicture();
                vipsCheck(vips_tiffsave(in, theirs.constData(), "tile", TRUE, "tile_width", 512, "tile_height", 512,
                                        "pyramid", TRUE, "compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE,
                                        "predictor", VIPS_FOREIGN_TIFF_PREDICTOR_NONE, "level", 6, nullptr));
                g_object_unref(in);
            });
        if (!only || std::strstr(name, only))
            std::printf("  files: ours %.2f MB, peer %.2f MB\n", double(QFileInfo(ours).size()) / 1e6,
                        double(QFileInfo(QString::fromLocal8Bit(theirs)).size()) / 1e6);
    }

    // One output view: decode the 24 MP JPEG, Lanczos-3 to 1600 wide, JPEG q85.
    for (int threads : { 1, 8 }) {
        row(
            "view: JPEG 24 MP -> 1600 wide -> JPEG q85 vs vips_thumbnail", threads,
            [&] {
                auto source = ZvImageSPtr::create();
                source->m_options.insert("decodesize", QSize(ViewW, ViewH));
                QByteArray bytes = photoJpeg();
                source->fromData(&bytes, {});
                auto view = ZvImageSPtr::create();
                view->scaled(source, {}, ViewW, ViewH);
                ourJpeg(view.data(), 85, true);
            },
            [&] {
                VipsImage *thumb = nullptr;
                vipsCheck(vips_thumbnail_buffer(const_cast<char *>(photoJpeg().constData()), size_t(photoJpeg().size()),
                                                &thumb, ViewW, nullptr));
                void *out = nullptr;
                size_t size = 0;
                vipsCheck(vips_jpegsave_buffer(thumb, &out, &size, "Q", 85, nullptr));
                g_free(out);
                g_object_unref(thumb);
            });
    }

    // How far the reduced-size decode moves the view from the full-size path.
    {
        zvSetImageTaskCount(8);
        QByteArray bytes = photoJpeg();
        auto full = ZvImageSPtr::create();
        full->fromData(&bytes, {});
        auto reduced = ZvImageSPtr::create();
        reduced->m_options.insert("decodesize", QSize(ViewW, ViewH));
        reduced->fromData(&bytes, {});
        ZvImage a, b;
        a.scaled(full, {}, ViewW, ViewH);
        b.scaled(reduced, {}, ViewW, ViewH);
        int largest = 0;
        double mean = 0;
        difference(a, b, &largest, &mean);
        std::printf("reduced decode (%d x %d) vs full-size path at 1600 x 1067: largest %d, mean %.3f levels\n",
                    reduced->width(), reduced->height(), largest, mean);
    }
    vips_shutdown();
    return 0;
}
