// A capture run of 36 columns: a 24-megapixel JPEG per shot from the virtual PTP camera, delays 0,
// a table script that steps at once. Gives images per second, the GUI thread's processor time per
// stored image and the longest stall of the GUI thread (a 1 ms probe timer) around each stored
// image, in wall-clock and in the thread's own processor time; beside it, a project window's
// import of the same files.
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "support/benchapplication.h"
#include "support/benchcamera.h"
#include "support/benchshots.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int columns = 36;

// The virtual camera with its session open.
ZvPtpCameraControlUsb *virtualCamera()
{
    ZvPtpCameraControlUsb *camera = benchVirtualCamera(QDir(benchFixtureFolder()->path()));
    if (camera && !camera->sessionReady()) {
        camera->openSession();
        benchWaitFor([camera] { return camera->sessionReady(); }, 10000);
    }
    return camera;
}

QString lastCaptureFolder;

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void BM_CaptureRun(benchmark::State &state)
{
    ZvPtpCameraControlUsb *camera = virtualCamera();
    if (!camera || !camera->sessionReady()) {
        state.SkipWithError("no virtual PTP camera");
        return;
    }
    const QString scriptPath = QDir(benchFixtureFolder()->path()).filePath(QStringLiteral("table.qs"));
    QFile script(scriptPath);
    script.open(QIODevice::WriteOnly);
    script.write("function exStep() { return true; }\n");
    script.close();
    double seconds = 0;
    double guiCpuMs = 0;
    int stored = 0;
    std::vector<double> stalls;    // per stored image, ms
    std::vector<double> stallsCpu; // per stored image, ms of the GUI thread's own time
    for (auto _ : state) {
        QTemporaryDir runDir(QDir(benchFixtureFolder()->path()).filePath(QStringLiteral("run_XXXXXX")));
        QSharedPointer<ZvObjectProjectController> controller(new ZvObjectProjectController);
        (void)controller->project()->load(QStringLiteral(":/resources/new_project.rdvx"), {});
        controller->project()->init(columns, 1, 1, 1);
        (void)controller->project()->save(runDir.filePath(QStringLiteral("p.rdvx")), {});
        ZvTurntableControl host;
        host.loadScript(scriptPath);
        ZvTurntableSequence sequence(controller, { camera }, &host);
        sequence.setRange(columns, 1, 1);
        sequence.preTriggerDelay = 0;
        sequence.postTriggerDelay = 0;
        sequence.captureFolder = runDir.filePath(QStringLiteral("capture"));
        QDir().mkpath(sequence.captureFolder);
        sequence.renamePattern = controller->project()->buildCapturePattern();
        sequence.renameFiles = true;
        StallProbe probe;
        // The picture is stored on a worker; the grid learns of it in a continuation that ends
        // with this signal: the gap closed here holds the GUI thread's part of the store.
        QObject::connect(&sequence, &ZvTurntableSequence::signalNewImage,
                         [&](const QByteArray &, const QString &, int column) {
                             if (column < 0)
                                 return;
                             probe.tick();
                             stalls.push_back(probe.longest / 1000.0);
                             stallsCpu.push_back(probe.longestCpu / 1000.0);
                             probe.longest = 0;
                             probe.longestCpu = 0;
                             ++stored;
                         });
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = StallProbe::threadCpuMicroseconds();
        probe.start();
        sequence.start();
        benchWaitFor(
            [&sequence] {
                return sequence.seqState() == ZvTurntableSequence::Finished ||
                       sequence.seqState() == ZvTurntableSequence::Aborted;
            },
            600000);
        seconds += clock.elapsed() / 1000.0;
        guiCpuMs += (StallProbe::threadCpuMicroseconds() - cpuStart) / 1000.0;
        if (sequence.seqState() != ZvTurntableSequence::Finished) {
            state.SkipWithError("the run did not finish");
            return;
        }
        controller->project()->threadPool->waitForDone();
        // Kept for the import beside it.
        const QString keep = QDir(benchFixtureFolder()->path()).filePath(QStringLiteral("captured"));
        QDir(keep).removeRecursively();
        QDir().rename(sequence.captureFolder, keep);
        lastCaptureFolder = keep;
    }
    state.counters["images_per_s"] = stored / seconds;
    state.counters["gui_cpu_ms_per_image"] = stored ? guiCpuMs / stored : 0;
    state.counters["stall_median_ms"] = percentile(stalls, 0.5);
    state.counters["stall_p95_ms"] = percentile(stalls, 0.95);
    state.counters["stall_max_ms"] = percentile(stalls, 1.0);
    state.counters["stall_cpu_median_ms"] = percentile(stallsCpu, 0.5);
    state.counters["stall_cpu_p95_ms"] = percentile(stallsCpu, 0.95);
    state.counters["stall_cpu_max_ms"] = percentile(stallsCpu, 1.0);
}
BENCHMARK(BM_CaptureRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files dropped on a project window, until the last thumbnail is shown.
void BM_ImportSameFiles(benchmark::State &state)
{
    QStringList files;
    for (const QString &name : QDir(lastCaptureFolder).entryList(QDir::Files, QDir::Name))
        files << QDir(lastCaptureFolder).filePath(name);
    if (files.size() != columns) {
        state.SkipWithError("no capture run to import");
        return;
    }
    double stall = 0;
    double stallCpu = 0;
    double guiCpuMs = 0;
    double lastThumbnail = 0;
    for (auto _ : state) {
        auto *window = new DlgObjectMainWindow;
        window->show();
        QCoreApplication::processEvents();
        StallProbe probe;
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = StallProbe::threadCpuMicroseconds();
        probe.start();
        window->loadDroppedImages(files, -1);
        benchWaitForThumbnails(window->objectProject(), timer, 600000);
        probe.tick();
        lastThumbnail = std::max(lastThumbnail, double(timer.elapsed()));
        guiCpuMs += (StallProbe::threadCpuMicroseconds() - cpuStart) / 1000.0;
        stall = std::max(stall, probe.longest / 1000.0);
        stallCpu = std::max(stallCpu, probe.longestCpu / 1000.0);
        window->controller()->cleanUndoStack();
        window->close();
        delete window;
    }
    state.counters["stall_max_ms"] = stall;
    state.counters["stall_cpu_max_ms"] = stallCpu;
    state.counters["gui_cpu_ms_per_image"] = guiCpuMs / (double(state.iterations()) * columns);
    state.counters["last_thumbnail_ms"] = lastThumbnail;
}
BENCHMARK(BM_ImportSameFiles)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.virtualCamera = true;
    setup.quiet = true;
    return runBenchApplication(argc, argv, setup);
}
