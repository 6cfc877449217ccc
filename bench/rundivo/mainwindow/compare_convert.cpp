// Converting 36 camera JPEGs (6000 x 4000, quality 92) with crop and levels on, to TIFF and to
// JPEG, through the convert dialog, beside libvips in this process cropping and saving the same
// files with as many threads as the dialog has images in flight. Also the longest stall of the
// GUI thread while the dialog runs, in wall-clock time and in the GUI thread's own CPU time (the
// steadier figure on a loaded machine).
// glib names a member "signals", which Qt defines as a keyword: libvips comes first.
#include <vips/vips.h>

#include "app/gui/zvapplication.h"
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
#include "widgets/zvfilelineedit.h"
#include "widgets/zvmodalseam.h"

#include "benchshots.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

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
    static QTemporaryDir dir((QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                               : QDir::currentPath())
                             + QStringLiteral("/bench_convert_XXXXXX"));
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
    made->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    made->init(imageCount, 1, 1, 1);
    RdvConfigObjectImageProcessing *p = made->config->imageProcessing;
    p->crop->setEnable(true);
    p->crop->setXpos(cropRect.x());
    p->crop->setYpos(cropRect.y());
    p->crop->setWidth(cropRect.width());
    p->crop->setHeight(cropRect.height());
    p->levels->setEnable(true);
    p->levels->setBlackPoint(10);
    p->levels->setWhitePoint(240);
    p->levels->setGamma(1.2f);
    p->sharpen->setEnable(false);
    p->masks->setEnable(false);
    p->transform->setEnable(false);
    const QStringList files = sourceFiles();
    for (int i = 0; i < imageCount; ++i)
        made->image(i)->fileName = files.at(i);
    made->config->setBasePath(QFileInfo(files.first()).absolutePath());
    return made;
}

// format: 0 TIFF, 1 JPEG (the dialog's first two entries).
void BM_ConvertDialog(benchmark::State &state)
{
    const QSharedPointer<ZvObjectProject> source = project();
    const QString out = fixtureFolder()->filePath(QStringLiteral("ours"));
    double stall = 0;
    double stallCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(out).removeRecursively();
        DialogObjectConvert dialog(source.data(), nullptr);
        auto *format = dialog.findChild<QComboBox *>();
        for (int i = 0; i < format->count(); ++i)
            if (format->itemText(i).contains(state.range(0) == 0 ? QLatin1String("TIFF") : QLatin1String("JPEG"))) {
                format->setCurrentIndex(i);
                break;
            }
        dialog.findChild<ZvFileLineEdit *>()->setText(out);
        StallProbe probe;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        probe.start();
        dialog.accept();
        state.PauseTiming();
        probe.tick();
        stall = std::max(stall, probe.longest / 1000.0);
        stallCpu = std::max(stallCpu, probe.longestCpu / 1000.0);
        const bool complete = dialog.writtenCount() == imageCount;
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("not every image was written");
            break;
        }
    }
    state.counters["longest_stall_ms"] = stall;
    state.counters["longest_stall_cpu_ms"] = stallCpu;
}
BENCHMARK(BM_ConvertDialog)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoveOutputs(benchmark::State &state)
{
    for (auto _ : state)
        QDir(fixtureFolder()->filePath(QStringLiteral("ours"))).removeRecursively();
}
BENCHMARK(BM_RemoveOutputs)->Iterations(1);

void BM_VipsCropSave(benchmark::State &state)
{
    const QStringList files = sourceFiles();
    const QString out = fixtureFolder()->filePath(QStringLiteral("vips"));
    QDir().mkpath(out);
    vips_concurrency_set(DialogObjectConvert::parallelImages());
    for (auto _ : state) {
        for (int i = 0; i < files.size(); ++i) {
            VipsImage *in = vips_image_new_from_file(files.at(i).toLocal8Bit().constData(), "access",
                                                     VIPS_ACCESS_SEQUENTIAL, nullptr);
            VipsImage *cropped = nullptr;
            if (!in || vips_crop(in, &cropped, cropRect.x(), cropRect.y(), cropRect.width(), cropRect.height(), nullptr)) {
                state.SkipWithError(vips_error_buffer());
                return;
            }
            const QByteArray name = QDir(out).filePath(QStringLiteral("image_%1.%2").arg(i).arg(state.range(0) == 0 ? "tif" : "jpg")).toLocal8Bit();
            const int failed = state.range(0) == 0 ? vips_tiffsave(cropped, name.constData(), nullptr)
                                                   : vips_jpegsave(cropped, name.constData(), "Q", 90, nullptr);
            g_object_unref(cropped);
            g_object_unref(in);
            if (failed) {
                state.SkipWithError(vips_error_buffer());
                return;
            }
        }
    }
}
BENCHMARK(BM_VipsCropSave)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    BenchApplication app(argc, argv);
    zvApp = &app;
    initConfigMaps();
    initObjectConfigMaps();
    if (VIPS_INIT(argv[0]))
        return 1;
    ZvModalSeam::setHandler([](QDialog *) { return int(QDialog::Accepted); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
