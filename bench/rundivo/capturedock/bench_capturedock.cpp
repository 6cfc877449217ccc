// A 36-image capture through the Capture dock of a project window: the virtual PTP camera sends a
// 24-megapixel JPEG per shot, "manual.qs" turns the table, delays 0, renaming on. Gives images
// per second and the GUI thread's longest stall (a 1 ms probe timer, in wall-clock time and in
// the thread's own processor time), once with every shot shown in the viewer and once with the
// viewer's picture switched off, which shows what displaying each shot costs.
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"
#include "capture/zvturntablesequence.h"
#include "capturedock/dockwidgetcapture.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/model/zvobjectproject.h"
#include "support/benchapplication.h"
#include "support/benchcamera.h"
#include "support/benchshots.h"
#include "support/benchsmoke.h"
#include "support/windowtesting.h"
#include "system/zvgeneralsettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Runs whole captures by clicking the dock's own buttons, so the figures include what the window
// does around each shot. BM_DockCapture writes the settings once, then builds a new project window
// for each iteration, connects camera and turntable, starts the run and polls the project's
// captureSequence until it is Finished or Aborted. Building and tearing down the window happen
// while the benchmark's timer is paused. The counters come from a separate clock and a stall probe
// whose readings are gathered over the iterations. The constant below sets both the grid's width
// and the number of images counted per run.
constexpr int columns = 36;

// Copies the script out of the resources into the fixture folder, because the settings need the
// path of a real file. WriteOnly truncates, so the second registered run replaces the first run's
// copy.
QString manualScript()
{
    zvTurntableScriptsInitResources();
    const QString path = QDir(benchFixtureFolder()->path()).filePath(QStringLiteral("manual.qs"));
    QFile source(QStringLiteral(":/resources/turntables/manual.qs"));
    QFile target(path);
    if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly))
        target.write(source.readAll());
    return path;
}

// Compares the whole tooltip, case included, and returns the first match, or nullptr when there is
// none. A changed or translated tooltip therefore breaks the lookup.
QPushButton *dockButton(DockWidgetCapture *dock, const QString &toolTip)
{
    for (QPushButton *b : dock->findChildren<QPushButton *>()) {
        if (b->toolTip() == toolTip)
            return b;
    }
    return nullptr;
}

// range(0): 1 with the viewer showing every shot, 0 with its picture switched off.
void BM_DockCapture(benchmark::State &state)
{
    const bool shown = state.range(0) != 0;
    ZvPtpCameraControlUsb *camera = benchVirtualCamera(QDir(benchFixtureFolder()->path()));
    if (!camera) {
        state.SkipWithError("no virtual PTP camera");
        return;
    }
    const QString script = manualScript();
    QSettings settings;
    zvSetGeneralSetting(QStringLiteral("turntable/dir"), benchFixtureFolder()->path());
    // Written before any window is made, so that a dock reading its settings on creation finds the
    // copied script, both delays at 0 and renaming on.
    settings.setValue(QStringLiteral("turntable/currentscript"), script);
    settings.setValue(QStringLiteral("capture/triggermode"), 0);
    settings.setValue(QStringLiteral("capture/downloadmode"), 0);
    settings.setValue(QStringLiteral("capture/pretriggerdelay"), 0.0);
    settings.setValue(QStringLiteral("capture/posttriggerdelay"), 0.0);
    settings.setValue(QStringLiteral("capture/renamefiles"), true);

    double seconds = 0;
    double guiCpuMs = 0;
    double stall = 0;
    double stallCpu = 0;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Goes out of scope at the end of the iteration, after the window is deleted, and takes
        // the project file's folder with it.
        QTemporaryDir runDir(QDir(benchFixtureFolder()->path()).filePath(QStringLiteral("run_XXXXXX")));
        const QString path = runDir.filePath(QStringLiteral("p.rdvx"));
        if (!writeGridProject(path, columns, 1, 1)) {
            state.SkipWithError("no project");
            return;
        }
        auto *window = new DlgObjectMainWindow;
        window->show();
        window->openProjectFile(path, false);
        window->openCapture();
        auto *dock = qobject_cast<DockWidgetCapture *>(window->dock(QStringLiteral("capture")));
        dockButton(dock, QStringLiteral("Connect Camera"))->click();
        dock->findChild<QPushButton *>(QStringLiteral("connectTurntable"))->click();
        // The run may start only with an open session, so the benchmark stops here if the camera
        // does not report one in time.
        if (!benchWaitFor([camera] { return camera->sessionReady(); }, 10000)) {
            state.SkipWithError("the camera session did not open");
            return;
        }
        // Clears only the dock's pointer; the viewer itself is not deleted. Each iteration has a
        // new dock, so this is repeated for each.
        if (!shown)
            dock->viewer = nullptr;
        const ZvObjectProjectSPtr project = window->objectProject();
        state.ResumeTiming();

        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = StallProbe::threadCpuMicroseconds();
        probe.start();
        dockButton(dock, QStringLiteral("Start Capture"))->click();
        const bool ended = benchWaitFor(
            [&project] {
                // Read anew at each poll; a null sequence counts as not yet ended.
                const ZvTurntableSequence *s = project->captureSequence;
                return s && (s->seqState() == ZvTurntableSequence::Finished ||
                             s->seqState() == ZvTurntableSequence::Aborted);
            },
            600000);
        // Closes the last gap, so that a stall at the very end of the run is counted too.
        probe.tick();
        seconds += clock.elapsed() / 1000.0;
        guiCpuMs += (StallProbe::threadCpuMicroseconds() - cpuStart) / 1000.0;
        // Microseconds to milliseconds, 2500 giving 2.5. The largest value over all iterations is
        // kept, while time and processor time are summed.
        stall = std::max(stall, probe.longest / 1000.0);
        stallCpu = std::max(stallCpu, probe.longestCpu / 1000.0);
        // The order matters: after a timeout the sequence may still be null, and testing ended
        // first keeps it from being dereferenced.
        if (!ended || project->captureSequence->seqState() != ZvTurntableSequence::Finished) {
            state.SkipWithError("the run did not finish");
            return;
        }
        stored += columns;

        state.PauseTiming();
        // Lets the project's pool finish its work before the window is torn down.
        project->threadPool->waitForDone();
        window->controller()->cleanUndoStack();
        window->close();
        delete window;
        state.ResumeTiming();
    }
    state.counters["images_per_s"] = stored / seconds;
    state.counters["gui_cpu_ms_per_image"] = stored ? guiCpuMs / stored : 0;
    state.counters["stall_max_ms"] = stall;
    state.counters["stall_cpu_max_ms"] = stallCpu;
}
BENCHMARK(BM_DockCapture)
    ->ArgName("shown")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(benchCount(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.virtualCamera = true;
    setup.quiet = true;
    return runBenchApplication(argc, argv, setup);
}
