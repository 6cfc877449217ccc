// A capture run of 36 columns: a 24-megapixel-sized JPEG per shot from the virtual PTP camera,
// delays 0, a table script that steps at once. Gives images per second and the longest stall of
// the GUI thread (a 1 ms probe timer) while the run stores its images, beside an import of the
// same files through the controller.
#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/ptp/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int columns = 36;
// What a 24-megapixel camera JPEG weighs.
constexpr qint64 shotBytes = 10 * 1024 * 1024;

// The longest gap between ticks of a 1 ms timer on the GUI thread.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

ZvPtpCameraControlUsb *virtualCamera()
{
    static ZvPtpCameraControlUsb *camera = nullptr;
    if (camera)
        return camera;
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp");
    cameraList.refresh();
    for (ZvCameraControl *c : cameraList.allCameras())
        if (auto *ptp = qobject_cast<ZvPtpCameraControlUsb *>(c))
            camera = ptp;
    if (!camera)
        return nullptr;
    camera->setTimeouts(10000, 2000);
    camera->openSession();
    QElapsedTimer wait;
    wait.start();
    while (!camera->sessionReady() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    camera->virtualCamera()->setImageSize(shotBytes);
    return camera;
}

std::unique_ptr<ZvObjectProjectController> makeController(const QString &folder)
{
    auto controller = std::make_unique<ZvObjectProjectController>();
    (void)controller->project()->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    controller->project()->init(columns, 1, 1, 1);
    (void)controller->project()->save(folder + QStringLiteral("/p.rdvx"), {});
    return controller;
}

QString lastCaptureFolder;

// Processor time of the calling thread: on a loaded machine it stays what the work costs.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void BM_CaptureRun(benchmark::State &state)
{
    ZvPtpCameraControlUsb *camera = virtualCamera();
    if (!camera || !camera->sessionReady()) {
        state.SkipWithError("no virtual PTP camera");
        return;
    }
    static QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("table.qs"));
    QFile script(scriptPath);
    script.open(QIODevice::WriteOnly);
    script.write("function exStep() { return true; }\n");
    script.close();
    double seconds = 0;
    double guiCpu = 0;
    qint64 stall = 0;
    int stored = 0;
    for (auto _ : state) {
        QTemporaryDir runDir;
        QSharedPointer<ZvObjectProjectController> controller(makeController(runDir.path()).release());
        ZvTurntableControl host;
        host.loadScript(scriptPath);
        ZvTurntableSequence sequence(controller, { camera }, &host);
        sequence.setRange(columns, 1, 1);
        sequence.preTriggerDelay = 0;
        sequence.postTriggerDelay = 0;
        sequence.captureFolder = runDir.filePath(QStringLiteral("capture"));
        sequence.renamePattern = controller->project()->buildCapturePattern();
        sequence.renameFiles = true;
        QObject::connect(&sequence, &ZvTurntableSequence::signalNewImage,
                         [&stored](const QByteArray &, const QString &, int column) {
                             if (column >= 0)
                                 ++stored;
                         });
        QElapsedTimer clock;
        StallProbe probe;
        clock.start();
        const double cpuStart = threadCpuMs();
        sequence.start();
        while (sequence.seqState() != ZvTurntableSequence::Finished &&
               sequence.seqState() != ZvTurntableSequence::Aborted && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        seconds += clock.elapsed() / 1000.0;
        guiCpu += threadCpuMs() - cpuStart;
        stall = qMax(stall, probe.longest());
        controller->project()->threadPool->waitForDone();
        // Kept for the import beside it.
        const QString keep = QDir::temp().filePath(QStringLiteral("rundivo-bench-capture"));
        QDir(keep).removeRecursively();
        QDir().rename(sequence.captureFolder, keep);
        lastCaptureFolder = keep;
    }
    state.counters["images_per_s"] = stored / seconds;
    state.counters["gui_cpu_ms_per_image"] = stored ? guiCpu / stored : 0;
    state.counters["longest_stall_ms"] = double(stall);
}
BENCHMARK(BM_CaptureRun)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files imported through the controller, one image per event-loop turn.
void BM_ImportSameFiles(benchmark::State &state)
{
    const QStringList names = QDir(lastCaptureFolder).entryList(QDir::Files, QDir::Name);
    if (names.size() != columns) {
        state.SkipWithError("no capture run to import");
        return;
    }
    qint64 stall = 0;
    double guiCpu = 0;
    for (auto _ : state) {
        QTemporaryDir runDir;
        auto controller = makeController(runDir.path());
        const double cpuStart = threadCpuMs();
        StallProbe probe;
        int next = 0;
        QTimer step;
        step.setInterval(0);
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (next < names.size()) {
                controller->addImage(QDir(lastCaptureFolder).filePath(names.at(next)), {}, next, false);
                ++next;
            }
        });
        step.start();
        while (next < names.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        controller->project()->threadPool->waitForDone();
        guiCpu += threadCpuMs() - cpuStart;
        stall = qMax(stall, probe.longest());
    }
    state.counters["longest_stall_ms"] = double(stall);
    state.counters["gui_cpu_ms_per_image"] = guiCpu / (double(state.iterations()) * columns);
}
BENCHMARK(BM_ImportSameFiles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("RUNDIVO_CAMERA_DEVICES", "");
    qputenv("RUNDIVO_CAMERA_DISCOVERY", "off");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    initObjectConfigMaps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(lastCaptureFolder).removeRecursively();
    return 0;
}
