// The viewer panel offscreen: stepping through 36 columns of 24 MP JPEGs with the
// next-column key held, the helper images of dewobble editing, and the auto-crop
// rectangle of a large grid.
#include <benchmark/benchmark.h>

#include "../../benchpicture.h"
#include "config/zvconfigmaps.h"
#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "support/benchsmoke.h"
#include "support/benchwait.h"
#include "viewer/panel/zvobjectviewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <ctime>
#include <memory>

namespace {

// Gives the folder that holds the generated pictures, creating it with any parent folders on the
// way; mkpath also accepts a folder that already exists, so every caller can go through here.
QString fixtureDir()
{
    const QString dir = QString::fromUtf8(ZV_BENCH_FIXTURES);
    QDir().mkpath(dir);
    return dir;
}

// The picture is painted and encoded once, then reused by later runs. The test is for the file's
// existence, not its content, so a change to the painting takes effect after the old JPEG is
// deleted.
QString photoJpeg()
{
    const QString path = fixtureDir() + QStringLiteral("/photo_6000x4000.jpg");
    if (QFileInfo::exists(path))
        return path;
    ZvImage image(6000, 4000, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    paintBenchPicture(&image);
    const ZvResult<> saved = image.save(path, {});
    // qFatal ends the program, so no bench goes on to time loads of a file that was never written.
    if (!saved)
        qFatal("cannot write the bench photo %s: %s", qPrintable(path), qPrintable(saved.error()));
    return path;
}

// Builds a project of columns x rows x states cells that all point at the same file, so a large
// grid costs one picture on disk while each cell is still an image of its own.
QSharedPointer<ZvObjectProject> gridProject(int columns, int rows, int states, const QString &file)
{
    auto project = QSharedPointer<ZvObjectProject>::create();
    (void)project->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project->init(columns, rows, states, 1);
    // The processing steps below are switched off so they don't add to the measured times. A bench
    // that needs transforms enables them again on the returned project.
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->crop->setEnable(false);
    p->levels->setEnable(false);
    p->sharpen->setEnable(false);
    p->masks->setEnable(false);
    p->transform->setEnable(false);
    for (const auto &image : project->images)
        image->fileName = file;
    return project;
}

// Showing the panel doesn't mean its picture is there yet: callers wait on shownFrontImage() and
// loadInFlight() before they measure. The caller owns the panel.
std::unique_ptr<ZvObjectViewer> shownPanel(QSharedPointer<ZvObjectProject> project)
{
    auto panel = std::make_unique<ZvObjectViewer>(project, nullptr);
    panel->resize(1600, 1000);
    panel->show();
    return panel;
}

// Runs the event loop until done() or the time is up.
template <typename F> bool waitFor(F done, int ms = 60000) { return benchWaitFor(done, ms); }

// Counts the calling thread's CPU time, so a GUI-thread figure needs both readings taken on that
// thread. The seconds are widened to 64 bits before the multiplication.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The worst lateness of a 5 ms timer while it runs: the longest GUI-thread stall. Beside it
// the most CPU time the GUI thread spent between two ticks: the part of a stall that is the
// thread's own work, not waiting for a core on a busy machine.
class StallProbe
{
public:
    // The timer ticks only while the event loop runs, so a blocked thread shows up as one late
    // tick afterwards. The lambda holds this, so the probe has to stay where it was built.
    StallProbe()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            const qint64 now = clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            // The 5 ms interval is taken off, leaving the lateness: a tick 42 ms after the
            // previous one counts as 37 ms. An early tick gives a negative value, which max
            // discards.
            worst = std::max(worst, now - last - 5000000);
            // No interval is subtracted here: this is all the CPU time spent between the two
            // ticks.
            worstCpu = std::max(worstCpu, cpu - lastCpu);
            last = now;
            lastCpu = cpu;
        });
        // Both baselines are set before the timer starts, so the first tick measures from
        // construction and not from zero.
        clock.start();
        last = clock.nsecsElapsed();
        lastCpu = threadCpuNs();
        timer.start();
    }
    double worstMs() const { return double(worst) / 1e6; }
    double worstCpuMs() const { return double(worstCpu) / 1e6; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    qint64 lastCpu = 0;
    qint64 worstCpu = 0;
};

void BM_StepHeld(benchmark::State &state)
{
    auto project = gridProject(36, 1, 1, photoJpeg());
    auto panel = shownPanel(project);
    // The first load has to finish before the loop, or its cost would be counted in the first
    // iteration.
    if (!waitFor([&]() { return panel->shownFrontImage() && !panel->loadInFlight(); }))
        state.SkipWithError("first image did not load");
    double worst = 0;
    double worstCpu = 0;
    double lastToImage = 0;
    int loads = 0;
    for (auto _ : state) {
        // The panel's counter keeps running across iterations, so each one adds its difference
        // from this value.
        const int before = panel->counters().loadsStarted;
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        // Key auto-repeat of 30 ms.
        for (int i = 0; i < 35; ++i) {
            panel->changeColumn(1);
            benchServeEventsFor(30);
        }
        const int target = project->currentColumn;
        QElapsedTimer shown;
        shown.start();
        // Both conditions are needed: an idle panel may still show an earlier column, and the
        // right column may be up while a load is still running.
        waitFor([&]() { return panel->shownFrontKey().column == target && !panel->loadInFlight(); });
        lastToImage = std::max(lastToImage, double(shown.nsecsElapsed()) / 1e6);
        worst = std::max(worst, probe.worstMs());
        worstCpu = std::max(worstCpu, probe.worstCpuMs());
        loads += panel->counters().loadsStarted - before;
    }
    state.counters["worst_stall_ms"] = worst;
    state.counters["worst_gui_cpu_ms"] = worstCpu;
    state.counters["last_press_to_image_ms"] = lastToImage;
    // An average over the iterations, where the other counters are maxima: 60 loads in 3
    // iterations report 20.
    state.counters["loads_per_35_steps"] = double(loads) / double(state.iterations());
}

// The Part's synchronous path: each tick loads its cell on the GUI thread, so
// every tick stalls the window for one whole load.
void BM_StepSyncBaseline(benchmark::State &state)
{
    auto project = gridProject(36, 1, 1, photoJpeg());
    int column = 0;
    for (auto _ : state) {
        auto image = project->image(column, 0, 0, 0)->getImage({});
        benchmark::DoNotOptimize(image);
        // Wraps from column 35 to 0, so the index stays inside the grid for any iteration count.
        column = (column + 1) % 36;
    }
}

void BM_HelperImagesDewobble(benchmark::State &state)
{
    auto project = gridProject(36, 1, 1, photoJpeg());
    RdvConfigObjectTransform *t = project->config->imageProcessing->transform;
    t->setEnable(true);
    t->addNewDewobbleTransform(0, 0)->setAnchorImage(5);
    auto panel = shownPanel(project);
    // Lets the initial load finish, so that the waits in the loop cover the work setHelperImages()
    // starts.
    waitFor([&]() { return panel->shownFrontImage() && !panel->loadInFlight(); });
    panel->toggleDewobbleMajorMode(true);
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        panel->setHelperImages();
        waitFor([&]() { return !panel->loadInFlight(); });
        // Reports the span from just before setHelperImages() to an idle panel, in seconds,
        // leaving out the probe's construction. It goes with UseManualTime() in the registration.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        worst = std::max(worst, probe.worstMs());
        worstCpu = std::max(worstCpu, probe.worstCpuMs());
    }
    state.counters["worst_stall_ms"] = worst;
    state.counters["worst_gui_cpu_ms"] = worstCpu;
}

void BM_CalculateAutoCrop(benchmark::State &state)
{
    // A small first image is enough: the rectangle reads only the configuration.
    const QString small = fixtureDir() + QStringLiteral("/small_1000x800.png");
    if (!QFileInfo::exists(small)) {
        QImage picture(1000, 800, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        picture.save(small);
    }
    // 72 x 10 x 4 gives 2880 cells, each with its own transform from the loop below.
    auto project = gridProject(72, 10, 4, small);
    RdvConfigObjectTransform *t = project->config->imageProcessing->transform;
    t->setEnable(true);
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 72; ++c) {
                RdvConfigObjectTransformIndividual *ind = t->addNewIndividualTransform(r, c, s);
                // Spreads the shifts repeatably without random numbers: x stays in -20..20 and y
                // in -11..11. Column 3, row 2, state 1 gives 23 % 41 - 20 = 3 and 10 % 23 - 11 =
                // -1.
                ind->setOffX((c * 7 + r) % 41 - 20);
                ind->setOffY((c * 3 + s) % 23 - 11);
            }
    auto panel = shownPanel(project);
    waitFor([&]() { return panel->shownFrontImage() && !panel->loadInFlight(); });
    // Matches the size of the small picture.
    const QRect rect(0, 0, 1000, 800);
    for (auto _ : state)
        benchmark::DoNotOptimize(panel->calculateAutoCrop(rect));
}

} // namespace

BENCHMARK(BM_StepHeld)->Iterations(benchCount(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepSyncBaseline)->Iterations(benchCount(10))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelperImagesDewobble)->Iterations(benchCount(5))->UseManualTime()->Unit(benchmark::kMillisecond);
// No iteration count is fixed here, so the library picks one from the measured time.
BENCHMARK(BM_CalculateAutoCrop)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drops debug messages and any text naming propagateSizeHints. The rest goes to stderr, apart
    // from the results on stdout.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type >= QtWarningMsg && !text.contains(QLatin1String("propagateSizeHints")))
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    // Points the standard paths at Qt's test locations, away from the user's own settings and
    // data.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("RundivoBench"));
    initConfigMaps();
    initObjectConfigMaps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
