// Writing an image sequence: 36 camera JPEGs (6000 x 4000, quality 92) cropped to 5000 x 3400
// through the convert dialog, to TIFF and to JPEG, beside libvips in this process cropping and
// saving the same files, as many at once as the dialog has in flight, with its threads set to the
// cores this process may use (pin both with taskset). The same work on both sides: a crop and nothing else, TIFF
// uncompressed with four samples (ours keeps an alpha channel, so the peer adds an opaque one),
// JPEG at the dialog's quality without chroma subsampling. Runs alternate, so both sides see the
// same machine load; the table holds the medians of wall-clock and process CPU time, their ratio,
// and the GUI thread's longest stall while the dialog runs (wall clock and its own CPU time).
//
//   compare_convert [runs]   default 5 runs per side and format
//
// glib names a member "signals", which Qt defines as a keyword: libvips comes first.
#include <vips/vips.h>

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigmaps.h"
#include "mainwindow/dialogobjectconvert.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "system/zvsystemtools.h"
#include "widgets/zvfilelineedit.h"

#include "support/benchshots.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

class BenchApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

constexpr int imageCount = 36;
const QRect cropRect(500, 300, 5000, 3400);

QTemporaryDir *fixtureFolder()
{
    // In memory where the system has it: the disk is not what is compared.
    static QTemporaryDir dir(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::currentPath()) +
        QStringLiteral("/bench_convert_XXXXXX"));
    return &dir;
}

QStringList sourceFiles()
{
    static const QStringList files =
        benchCameraShots(QDir(fixtureFolder()->filePath(QStringLiteral("in"))), QStringLiteral("shot_"), imageCount, 2);
    return files;
}

QSharedPointer<ZvObjectProject> project()
{
    auto made = QSharedPointer<ZvObjectProject>::create();
    (void)made->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    made->init(imageCount, 1, 1, 1);
    RdvConfigObjectImageProcessing *p = made->config->imageProcessing;
    p->crop->setEnable(true);
    p->crop->setXpos(cropRect.x());
    p->crop->setYpos(cropRect.y());
    p->crop->setWidth(cropRect.width());
    p->crop->setHeight(cropRect.height());
    p->levels->setEnable(false);
    p->sharpen->setEnable(false);
    p->masks->setEnable(false);
    p->transform->setEnable(false);
    const QStringList files = sourceFiles();
    for (int i = 0; i < imageCount; ++i)
        made->image(i)->fileName = files.at(i);
    made->config->setBasePath(QFileInfo(files.first()).absolutePath());
    return made;
}

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Sample measure(const std::function<void()> &job)
{
    QElapsedTimer clock;
    const double cpu = processCpuMs();
    clock.start();
    job();
    return { double(clock.nsecsElapsed()) / 1e6, processCpuMs() - cpu };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool tiff(int format) { return format == 0; }

// One run of the dialog; false when not every image was written.
bool runOurs(ZvObjectProject *source, int format, const QString &out, int *quality, double *stall, double *stallCpu)
{
    QDir(out).removeRecursively();
    DialogObjectConvert dialog(source, nullptr);
    auto *formats = dialog.findChild<QComboBox *>();
    for (int i = 0; i < formats->count(); ++i)
        if (formats->itemText(i).contains(tiff(format) ? QLatin1String("TIFF") : QLatin1String("JPEG"))) {
            formats->setCurrentIndex(i);
            break;
        }
    *quality = dialog.findChild<QSpinBox *>()->value();
    dialog.findChild<ZvFileLineEdit *>()->setText(out);
    StallProbe probe;
    QCoreApplication::processEvents();
    probe.start();
    dialog.accept();
    // The run goes on from the event loop; the probe sees how long each turn of it takes.
    while (dialog.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.tick();
    *stall = std::max(*stall, probe.longest / 1000.0);
    *stallCpu = std::max(*stallCpu, probe.longestCpu / 1000.0);
    return dialog.writtenCount() == imageCount;
}

// One image through libvips: crop, then save.
bool vipsOne(const QStringList &files, int i, int format, const QString &out, int quality)
{
    VipsImage *in =
        vips_image_new_from_file(files.at(i).toLocal8Bit().constData(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    VipsImage *cropped = nullptr;
    VipsImage *withAlpha = nullptr;
    if (!in || vips_crop(in, &cropped, cropRect.x(), cropRect.y(), cropRect.width(), cropRect.height(), nullptr) ||
        (tiff(format) && vips_bandjoin_const1(cropped, &withAlpha, 255.0, nullptr))) {
        std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
        return false;
    }
    const QByteArray name =
        QDir(out).filePath(QStringLiteral("image_%1.%2").arg(i).arg(tiff(format) ? "tif" : "jpg")).toLocal8Bit();
    const int failed = tiff(format) ? vips_tiffsave(withAlpha, name.constData(), "compression",
                                                    VIPS_FOREIGN_TIFF_COMPRESSION_NONE, nullptr)
                                    : vips_jpegsave(cropped, name.constData(), "Q", quality, "subsample_mode",
                                                    VIPS_FOREIGN_SUBSAMPLE_OFF, nullptr);
    if (withAlpha)
        g_object_unref(withAlpha);
    g_object_unref(cropped);
    g_object_unref(in);
    if (failed) {
        std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
        return false;
    }
    return true;
}

// The same images with as many in flight at once as the dialog keeps, each pipeline on the
// threads libvips was given.
bool runVips(const QStringList &files, int format, const QString &out, int quality, int inFlight)
{
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    std::atomic<int> next{ 0 };
    std::atomic<bool> ok{ true };
    std::vector<std::thread> workers;
    for (int w = 0; w < inFlight; ++w) {
        workers.emplace_back([&] {
            for (int i = next++; i < files.size() && ok; i = next++)
                if (!vipsOne(files, i, format, out, quality))
                    ok = false;
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return ok;
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        total += file.size();
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    BenchApplication app(argc, argv);
    zvApp = &app;
    initConfigMaps();
    initObjectConfigMaps();
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.*.debug=false\n*.debug=false"));
    if (VIPS_INIT(argv[0]))
        return 1;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    ZvModalSeam::setHandler([](QDialog *) { return int(QDialog::Accepted); });
    const int cores = getCpuCount();
    vips_concurrency_set(cores);
    const QSharedPointer<ZvObjectProject> source = project();
    const QStringList files = sourceFiles();
    const QString ours = fixtureFolder()->filePath(QStringLiteral("ours"));
    const QString theirs = fixtureFolder()->filePath(QStringLiteral("vips"));

    const int inFlight = DialogObjectConvert::parallelImages(QSize(6000, 4000));
    std::printf("%d images 6000 x 4000 -> crop 5000 x 3400; %d cores; %d images in flight on both sides; vips "
                "threads %d; median of %d runs\n",
                imageCount, cores, inFlight, vips_concurrency_get(), runs);
    std::printf("%-6s %10s %10s %6s %11s %11s %9s %9s %12s\n", "format", "ours ms", "vips ms", "ratio", "ours cpu ms",
                "vips cpu ms", "ours MB", "vips MB", "stall ms/cpu");
    for (int format : { 0, 1 }) {
        int quality = 90;
        double stall = 0, stallCpu = 0;
        std::vector<double> ourWall, ourCpu, peerWall, peerCpu;
        // One untimed round each: page cache, tables, pools.
        bool ok = runOurs(source.data(), format, ours, &quality, &stall, &stallCpu) &&
                  runVips(files, format, theirs, quality, inFlight);
        stall = stallCpu = 0;
        for (int i = 0; i < runs && ok; ++i) {
            bool written = false;
            const Sample a =
                measure([&] { written = runOurs(source.data(), format, ours, &quality, &stall, &stallCpu); });
            const Sample b = measure([&] { ok = runVips(files, format, theirs, quality, inFlight); });
            ok = ok && written;
            ourWall.push_back(a.wallMs);
            ourCpu.push_back(a.cpuMs);
            peerWall.push_back(b.wallMs);
            peerCpu.push_back(b.cpuMs);
        }
        if (!ok) {
            std::fprintf(stderr, "%s: not every image was written\n", tiff(format) ? "TIFF" : "JPEG");
            return 1;
        }
        std::printf("%-6s %10.0f %10.0f %6.2f %11.0f %11.0f %9.1f %9.1f %6.0f/%-5.0f\n", tiff(format) ? "TIFF" : "JPEG",
                    median(ourWall), median(peerWall), median(ourWall) / median(peerWall), median(ourCpu),
                    median(peerCpu), folderBytes(ours) / 1e6, folderBytes(theirs) / 1e6, stall, stallCpu);
        std::fflush(stdout);
    }
    vips_shutdown();
    return 0;
}
